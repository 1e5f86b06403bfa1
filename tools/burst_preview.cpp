// Bursts each explosion form over a dark sky, as the launch camera sees it,
// and writes one PNG per form, <out>/<Form>.png, with the moments of its
// life side by side, left to right.
//   SDL_VIDEODRIVER=offscreen burst_preview OUT_DIR [FORM] [--size WxH] [--at S,S,...]
// FORM Rocket flies a whole firework from the launch pad instead.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DesktopWindow.h"
#include "app/Screenshot.h"
#include "app/render/Renderer.h"
#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/RocketLaunch.h"

// Reads the options, opens one window and renderer, then gives each chosen form a scene of its
// own, ticks it to each moment and copies the frames into one wide image. Returns 2 for missing
// arguments, 1 when the folder or a PNG cannot be written, and 3 when the window or renderer
// cannot be made.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: burst_preview OUT_DIR [FORM] [--size WxH] [--at S,S,...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string only;
    int width = 540, height = 960;
    std::vector<float> moments = {0.35f, 0.9f, 1.8f, 2.8f};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            // Fields that do not parse keep their defaults: "800" alone changes the width and
            // leaves the height at 960.
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else if (arg == "--at" && i + 1 < argc) {
            moments.clear();
            for (char* p = argv[++i]; *p;) {
                // strtof moves p past the number it read: "0.5,2" yields 0.5, the comma is
                // skipped, then 2 ends the string.
                moments.push_back(std::strtof(p, &p));
                if (*p == ',') ++p;
            }
        } else {
            // Anything else is taken as the form; the last one given wins, and its case must match
            // the names below.
            only = arg;
        }
    }
    std::string error;
    if (!Engine::EnsureDirectory(out, &error)) {
        std::fprintf(stderr, "burst_preview: %s\n", error.c_str());
        return 1;
    }
    auto window = App::DesktopWindow::Open({.width = width, .height = height, .vsync = false}, &error);
    if (!window) {
        std::fprintf(stderr, "burst_preview: %s\n", error.c_str());
        return 3;
    }
    // Comes after the window, whose GetProcAddress supplies the renderer's graphics functions.
    auto renderer = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error);
    if (!renderer) {
        std::fprintf(stderr, "burst_preview: %s\n", error.c_str());
        return 3;
    }
    // The drawable size can differ from the requested one on a high-density display, so all pixel
    // sizes below come from here.
    const glm::ivec2 size = window->DrawableSize();

    // The order must match library.forms, because the same index picks the form to spawn; Rocket
    // has to stay past the library's end to reach the flight branch.
    const std::vector<const char*> names = {"Peony",     "Chrysanthemum", "Willow", "Ring",  "Palm",
                                            "Crossette", "Heart",         "Strobe", "Rocket"};
    for (std::size_t f = 0; f < names.size(); ++f) {
        if (!only.empty() && only != names[f]) continue;
        // A fixed seed per form, whichever forms are chosen: Willow, at index 2, gets 1236.
        Engine::Scene scene(1234 + f);
        scene.GetPlatform().SetScreenSize(size.x, size.y);
        auto& settings = scene.Service<Engine::RenderSettings>();
        settings.skyZenith = {0.01f, 0.012f, 0.04f};
        settings.skyHorizon = {0.05f, 0.05f, 0.09f};
        auto& assets = scene.Service<Fireworks::Content::ContentAssets>();
        const Fireworks::Content::ExplosionLibrary library = Fireworks::Content::BuildExplosions(scene, assets);

        auto& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 4, 62});
        cameraObject.GetTransform().SetRotation(Engine::LookRotation(glm::vec3(0, 20, 100) - glm::vec3(0, 4, 62)));
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.isMain = true;
        camera.fieldOfView = 60.0f;

        if (f < library.forms.size()) {
            library.forms[f]->Spawn(scene, {0, 30, 100}, glm::quat(1, 0, 0, 0));
        } else {
            // A whole flight: a three-filling tube, bursting a peony, three willows and a heart.
            Fireworks::Content::BuildCatalogue(scene, assets, library);
            Engine::GameObject& tube =
                assets.library.Find("Tube/Royal")->Spawn(scene, {0, 0, 100}, glm::quat(1, 0, 0, 0));
            auto* model = tube.GetComponent<Fireworks::FireworkCraftingData>();
            // Index into library.forms and number of bursts: {2, 3} is Willow three times.
            const int picks[][2] = {{0, 1}, {2, 3}, {6, 1}};
            const glm::vec4 colours[] = {{0.3f, 0.6f, 1, 1}, {1, 0.75f, 0.3f, 1}, {1, 0.3f, 0.6f, 1}};
            // i walks all steps while k counts only fillings, so the tube may have at most three
            // filling steps, one for each entry of the tables.
            for (int i = 0, k = 0; i < model->GetStepsCount(); ++i) {
                if (model->GetStep(i) != Fireworks::EnCraftStep::FILLING) continue;
                // Taken by reference, so the choices land in the tube's own data, and before
                // Launch.
                Fireworks::FillingData& filling = model->GetFillingDataInStep(i);
                filling.explosionForm = library.forms[static_cast<std::size_t>(picks[k][0])];
                filling.explosionNumber = picks[k][1];
                filling.explosionColor = colours[k];
                filling.trailColor = colours[k];
                ++k;
            }
            tube.GetComponent<Fireworks::RocketLaunch>()->Launch({});
        }
        float time = 0.0f;
        // Four bytes per pixel, all moments abreast: at 540x960 with four moments a row is 8640
        // bytes.
        std::vector<std::uint8_t> sheet(static_cast<std::size_t>(size.x) * moments.size() * size.y * 4u);
        const std::size_t sheetRow = static_cast<std::size_t>(size.x) * moments.size() * 4u;
        for (std::size_t m = 0; m < moments.size(); ++m) {
            const float moment = moments[m];
            // Time only runs forward, so moments should ascend; an earlier one repeats the current
            // state. The small tolerance stops rounding from adding a frame: 0.35 s is 21 ticks.
            while (time + 1e-4f < moment) {
                scene.Tick(1.0f / 60.0f);
                time += 1.0f / 60.0f;
            }
            renderer->Render(scene, size.x, size.y);
            const std::vector<std::uint8_t> shot = renderer->ReadPixels(size.x, size.y);
            const std::size_t row = static_cast<std::size_t>(size.x) * 4u;
            // Each shot is copied row by row, since its rows are not adjacent in the sheet. At 540
            // pixels a shot row is 2160 bytes, so the third moment starts 4320 bytes into each
            // sheet row.
            for (int y = 0; y < size.y; ++y)
                std::copy(shot.begin() + static_cast<std::ptrdiff_t>(row * y),
                          shot.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                          sheet.begin() + static_cast<std::ptrdiff_t>(sheetRow * y + row * m));
            std::printf("%s at %.2f s: %d particles, %d trails\n", names[f], static_cast<double>(moment),
                        renderer->Stats().particleSprites, renderer->Stats().particleTrails);
        }
        const std::string path = out + "/" + names[f] + ".png";
        if (!App::WritePng(path, size.x * static_cast<int>(moments.size()), size.y, sheet, &error)) {
            std::fprintf(stderr, "burst_preview: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
