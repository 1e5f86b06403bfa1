// Opens the game's menus as a player would, by tapping buttons by name through
// the pointer, and writes a PNG of what the screen then shows. The store
// starts from the values given, so a full book or a stocked shelf can be seen
// without playing for them.
//   SDL_VIDEODRIVER=offscreen menu_shots OUT.png [--size WxH] [--safe-area L,T,R,B]
//       [--book TEXT] [--shelf F;F;...] [--launch F] [--tap NAME,NAME,...] [--wait S]
// --book is a stored book ("B1;form,colour,trail;..."); --shelf puts a Crimson
// firework of those fillings on each of the first places; --launch brings one
// of that filling to the launch pad as a first launch (crafting skipped); --tap names the
// shown buttons to tap, in order, two seconds apart; --wait plays S seconds
// more after the last (a launch's flight to the finish screen, say).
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
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveManager.h"
#include "game/data/SaveData.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"

namespace {

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream list(text);
    for (std::string one; std::getline(list, one, by);)
        if (!one.empty()) parts.push_back(one);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: menu_shots OUT.png [--size WxH] [--safe-area L,T,R,B] [--book TEXT] "
                     "[--shelf F;F] [--tap NAME,NAME]\n");
        return 2;
    }
    const std::string out = argv[1];
    int width = 540, height = 960;
    float insets[4] = {0, 0, 0, 0};
    std::string book, launch;
    float wait = 0.0f;
    std::vector<std::string> shelf, taps;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--size") {
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        } else if (arg == "--safe-area") {
            std::sscanf(argv[i + 1], "%f,%f,%f,%f", &insets[0], &insets[1], &insets[2], &insets[3]);
        } else if (arg == "--book") {
            book = argv[i + 1];
        } else if (arg == "--shelf") {
            shelf = Split(argv[i + 1], ';');
        } else if (arg == "--launch") {
            launch = argv[i + 1];
        } else if (arg == "--wait") {
            wait = std::strtof(argv[i + 1], nullptr);
        } else if (arg == "--tap") {
            taps = Split(argv[i + 1], ',');
        }
    }
    std::string error;
    auto window = App::DesktopWindow::Open({.width = width, .height = height, .vsync = false}, &error);
    auto renderer = window ? App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "menu_shots: %s\n", error.c_str());
        return 3;
    }
    const glm::ivec2 size = window->DrawableSize();
    Engine::MemoryPreferenceStore store;
    Engine::Scene scene(99);
    scene.MakeActive();
    scene.SetPreferences(&store);
    scene.GetPlatform().SetScreenSize(size.x, size.y);
    scene.GetPlatform().SetSafeAreaInsets(insets[0], insets[1], insets[2], insets[3]);
    Fireworks::Content::BuildGameScene(scene);
    // Before the first frame, when the book and the shelves read the store.
    if (!book.empty()) Tamber::Save::SaveManager::SetKey("Book", book);
    for (std::size_t i = 0; i < shelf.size(); ++i)
        Fireworks::SaveData({0, 0}, {shelf[i]}, {0, 0})
            .Save(Fireworks::StageStorageScreen::SaveKey(static_cast<int>(i)));
    auto tick = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) scene.Tick(1.0f / 60.0f);
    };
    tick(2.0f);
    if (!launch.empty())
        if (auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>()) {
            stages->StartLaunchStage(
                std::make_shared<Fireworks::SaveData>(Fireworks::IndexPair{0, 0}, std::vector<std::string>{launch},
                                                      Fireworks::IndexPair{0, 0}),
                false);
            tick(2.5f);
        }
    for (const std::string& name : taps) {
        const Engine::Button* target = nullptr;
        for (const auto* button : scene.FindObjectsOfType<Engine::Button>())
            if (button->GetGameObject().Name() == name && button->GetGameObject().ActiveInHierarchy()) target = button;
        const auto* rect = target ? dynamic_cast<const Engine::RectTransform*>(&target->GetTransform()) : nullptr;
        if (!rect) {
            std::fprintf(stderr, "menu_shots: no %s shown\n", name.c_str());
            return 1;
        }
        const glm::vec2 at = rect->WorldRect().Center();
        scene.Events().PointerDown(at);
        tick(1.0f / 60.0f);
        scene.Events().PointerUp(at);
        tick(2.0f);
    }
    tick(wait);
    renderer->Render(scene, size.x, size.y);
    if (!App::WritePng(out, size.x, size.y, renderer->ReadPixels(size.x, size.y), &error)) {
        std::fprintf(stderr, "menu_shots: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
