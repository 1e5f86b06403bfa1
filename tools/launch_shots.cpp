// Launches one firework in the real game scene, in a chosen launch area, and
// writes a strip of frames of it, left to right, to a PNG, with the particle
// and draw figures of each frame.
//   SDL_VIDEODRIVER=offscreen launch_shots OUT.png [--area N] [--tube G,I] [--fillings F;F;...]
//                                         [--at S,S,...] [--size WxH] [--show]
// --show fills every shelf with the fillings given and plays the show of the shelf instead.
// F is a saved filling, "EF0|EN4|EC0|TC0" (form, number, colour and trail indices).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopWindow.h"
#include "app/Screenshot.h"
#include "app/render/Renderer.h"
#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/data/SaveData.h"
#include "game/menus/AreaView.h"
#include "game/menus/ShelfShow.h"
#include "game/menus/StageAreaScreen.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"

namespace {

// strtof moves p to the first character it did not use, and the comma test steps over the
// separator, so "2.45,3" gives 2.45 and then 3. The const_cast is there because strtof's end
// pointer is a plain char**; the text is never written to.
std::vector<float> Floats(const char* text) {
    std::vector<float> values;
    for (char* p = const_cast<char*>(text); *p;) {
        values.push_back(std::strtof(p, &p));
        if (*p == ',') ++p;
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: launch_shots OUT.png [--area N] [--tube G,I] [--fillings F;F] [--at S,S]\n");
        return 2;
    }
    const std::string out = argv[1];
    int width = 540, height = 960, area = 0, tubeGroup = 0, tubeItem = 0;
    bool showShelf = false;
    std::vector<std::string> fillings = {"EF0|EN4|EC0|TC0"};
    std::vector<float> moments = {2.45f, 2.9f, 3.4f, 4.2f};
    // Options come in pairs of name and value, hence the step of two. A name that matches nothing
    // is skipped together with its value.
    for (int i = 2; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--show") {
            showShelf = true;
            // This option has no value, so the index goes back one: from 2 to 1, and the loop's
            // step then lands on 3, the next option.
            --i;
            continue;
        }
        if (i + 1 >= argc) break;
        if (arg == "--size") {
            // Parts that do not match keep their defaults: "800" alone sets the width and leaves
            // the height at 960.
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        } else if (arg == "--area") {
            area = std::atoi(argv[i + 1]);
        } else if (arg == "--tube") {
            std::sscanf(argv[i + 1], "%d,%d", &tubeGroup, &tubeItem);
        } else if (arg == "--fillings") {
            // The list given replaces the default filling instead of adding to it.
            fillings.clear();
            std::stringstream list(argv[i + 1]);
            for (std::string one; std::getline(list, one, ';');) fillings.push_back(one);
        } else if (arg == "--at") {
            moments = Floats(argv[i + 1]);
        }
    }
    std::string error;
    // The window must exist before the renderer, which gets its graphics functions through it.
    // Exit code 3 means one of the two failed, 2 a wrong command line and 1 a failure later on.
    auto window = App::DesktopWindow::Open({.width = width, .height = height, .vsync = false}, &error);
    if (!window) {
        std::fprintf(stderr, "launch_shots: %s\n", error.c_str());
        return 3;
    }
    auto renderer = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error);
    if (!renderer) {
        std::fprintf(stderr, "launch_shots: %s\n", error.c_str());
        return 3;
    }
    // The size the window really has, which may differ from the one asked for. The screen size,
    // the rendering and the sheet below must all use this one.
    const glm::ivec2 size = window->DrawableSize();
    // Declared before the scene, which is given its address, so that it is destroyed after the
    // scene.
    Engine::MemoryPreferenceStore store;
    Engine::Scene scene(99);
    scene.SetPreferences(&store);
    scene.GetPlatform().SetScreenSize(size.x, size.y);
    Fireworks::Content::BuildGameScene(scene);
    // Plays whole frames of 1/60 s. The small slack absorbs the rounding of the summed steps: 0.5
    // s is 30 ticks, not 31 when the sum lands just under 0.5.
    auto tick = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) scene.Tick(1.0f / 60.0f);
    };
    tick(0.5f);
    auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>();
    if (!stages) return 1;
    // The area as the area screen would choose it.
    if (auto* areas = scene.FindFirstObjectOfType<Fireworks::StageAreaScreen>()) {
        // The index is read back from the screen and not taken from the option. Cast to an
        // unsigned type, a negative one becomes huge and fails the size test, so no view is
        // touched.
        areas->SetCurrentAreaIndex(area);
        // The stage showed the stored area at its start; show the chosen one as a tap on its entry would.
        if (const auto index = static_cast<std::size_t>(areas->GetShownAreaIndex()); index < areas->areaViews.size())
            if (const Fireworks::AreaView* view = areas->areaViews[index].Get())
                areas->SelectArea(view->data.model, view->data.ambientKey);
        stages->StartAreaScreenStage();
        tick(1.5f);
    }
    if (showShelf) {
        auto* shelf = scene.FindFirstObjectOfType<Fireworks::StageStorageScreen>();
        if (!shelf) return 1;
        // Each place gets a firework of its own with one filling, taken in turn: with two
        // fillings, places 0, 1, 2 and 3 get the first, second, first and second. The launch
        // branch below puts all the fillings into one firework instead.
        for (std::size_t i = 0; i < shelf->storagePlaces.size(); ++i)
            shelf->storagePlaces[i].saveData = std::make_shared<Fireworks::SaveData>(
                Fireworks::IndexPair{tubeGroup, tubeItem}, std::vector<std::string>{fillings[i % fillings.size()]},
                Fireworks::IndexPair{0, 0});
        stages->StartStorageScreenStage();
        tick(1.5f);
        auto* show = scene.FindFirstObjectOfType<Fireworks::ShelfShow>();
        if (!show) return 1;
        show->Play();
    } else {
        stages->StartLaunchStage(std::make_shared<Fireworks::SaveData>(Fireworks::IndexPair{tubeGroup, tubeItem},
                                                                       fillings, Fireworks::IndexPair{0, 0}),
                                 true);
        tick(2.5f);
        // The button may sit on the named object or on a child of it. It is looked up only after
        // the stage has had 2.5 s to come up.
        Engine::GameObject* launch = scene.Find("ButtonLaunch");
        Engine::Button* button = launch ? launch->GetComponentInChildren<Engine::Button>() : nullptr;
        if (!button) {
            std::fprintf(stderr, "launch_shots: no launch button\n");
            return 1;
        }
        // Calls the click handlers directly, with no pointer event and so no need for a position
        // on the screen.
        button->onClick.Invoke();
    }

    // Counts from the click or the start of the show; the ticks before it are left out, so the
    // --at moments are seconds after that.
    float time = 0.0f;
    // Four bytes a pixel, all frames side by side: four frames of 540x960 make rows of 8640 bytes
    // and 8,294,400 bytes in all. The leading cast keeps the whole product in size_t.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(size.x) * moments.size() * size.y * 4u);
    const std::size_t sheetRow = static_cast<std::size_t>(size.x) * moments.size() * 4u;
    for (std::size_t m = 0; m < moments.size(); ++m) {
        // Time only runs forward, so moments should be given in rising order; one already passed
        // adds no ticks. With the defaults, 2.45 s takes 147 ticks and 2.9 s another 27.
        while (time + 1e-4f < moments[m]) {
            scene.Tick(1.0f / 60.0f);
            time += 1.0f / 60.0f;
        }
        const auto start = std::chrono::steady_clock::now();
        renderer->Render(scene, size.x, size.y);
        // Reading the pixels back needs the drawing to be finished, so the time measured includes
        // it.
        const std::vector<std::uint8_t> shot = renderer->ReadPixels(size.x, size.y);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Row y of frame m lands at sheetRow * y + row * m: with the defaults, row 1 of frame 2
        // starts at 8640 + 4320 = 12960.
        const std::size_t row = static_cast<std::size_t>(size.x) * 4u;
        for (int y = 0; y < size.y; ++y)
            std::copy(shot.begin() + static_cast<std::ptrdiff_t>(row * y),
                      shot.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                      sheet.begin() + static_cast<std::ptrdiff_t>(sheetRow * y + row * m));
        double sum = 0.0;
        // Adds red, green and blue and leaves alpha out. The print divides by three channels of
        // 255 for each pixel, so a fully white frame gives 1.
        for (std::size_t k = 0; k < shot.size(); k += 4) sum += shot[k] + shot[k + 1] + shot[k + 2];
        // The lowest fifth of the frame: the ground and water under the bursts, with no UI over it.
        double low = 0.0;
        // The buffer starts with the bottom row, so the lowest fifth is its first part: 192 rows
        // of a 960 high frame.
        const std::size_t lowEnd = row * static_cast<std::size_t>(size.y / 5);
        for (std::size_t k = 0; k < lowEnd; k += 4) low += shot[k] + shot[k + 1] + shot[k + 2];
        std::size_t live = 0;
        // Counts the particles of the systems found in the scene, while the sprites and trails
        // printed beside it are the renderer's own figures.
        for (const auto* fx : scene.FindObjectsOfType<Engine::ParticleSystem>()) live += fx->ParticleCount();
        std::printf(
            "at %.2f s: %zu live, %d particles, %d trails, %d draw calls, mean brightness %.3f (lowest fifth %.3f), "
            "draw+read %.1f ms\n",
            static_cast<double>(moments[m]), live, renderer->Stats().particleSprites, renderer->Stats().particleTrails,
            renderer->Stats().drawCalls, sum / (static_cast<double>(shot.size()) / 4.0 * 3.0 * 255.0),
            low / (static_cast<double>(lowEnd) / 4.0 * 3.0 * 255.0), ms);
    }
    if (!App::WritePng(out, size.x * static_cast<int>(moments.size()), size.y, sheet, &error)) {
        std::fprintf(stderr, "launch_shots: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
