// What drawing a frame costs on this machine's GL, beside the least a frame of
// the same size and multisampling can cost (the fill floor: a clear and one
// full-screen textured quad). Frames: the crafting table while powders are
// poured (the filling stage, with its window of bursting sky, and once more
// without that window, for its cost), a launch while its bursts are in the
// sky, the heaviest show of the shelf at its busiest, and a sky of 20
// fireworks with 100,000 live particles; the game frames also at the Low
// graphics setting. Each figure is the median of the frames measured,
// every frame ended with glFinish so that the GL's work is inside it; ticking
// the scene is not. The scripted player reaches the game's frames through
// pointer input, ticking without drawing on the way. The two game frames are
// also broken down by pass (each waited for with glFinish). Beside the wall
// times, the floor and the main frames also give the CPU time the process
// spent on them (software GL's own threads included): on a machine busy with
// other work that follows the work done more closely than the wall clock does.
// Prints one JSON object.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/DesktopWindow.h"
#include "app/render/Gl.h"
#include "app/render/Renderer.h"
#include "app/render/ShaderProgram.h"
#include "bench/support/BusySky.h"
#include "bench/support/HeaviestShow.h"
#include "content/GameScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsQuality.h"
#include "game/menus/ShelfShow.h"
#include "game/stages/BurstPreview.h"
#include "game/stages/StagesManager.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmUp = 5, kMeasured = 31;
constexpr float kFrame = 1.0f / 60.0f;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Milliseconds of CPU time used by every thread of the process so far.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The median CPU milliseconds of the frames the last MeasureFrames measured.
double lastCpuMs = 0.0;

// The median milliseconds of draw after the warm-up calls; tick runs before each, untimed.
double MeasureFrames(
    App::DesktopWindow& window, const std::function<void()>& draw, const std::function<void()>& tick = [] {}) {
    std::vector<double> times, cpu;
    for (int i = 0; i < kWarmUp + kMeasured; ++i) {
        tick();
        App::Gl::Finish();
        const double cpuBegin = ProcessCpuMs();
        const auto begin = std::chrono::steady_clock::now();
        draw();
        App::Gl::Finish();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ProcessCpuMs();
        if (i >= kWarmUp) {
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            cpu.push_back(cpuEnd - cpuBegin);
        }
        window.Swap();
    }
    lastCpuMs = Median(cpu);
    return Median(times);
}

// The median milliseconds of draw with something shown and hidden: each tick's frame is drawn
// both ways, one after the other, so the machine's load weighs on both alike.
std::pair<double, double> MeasureShownAndHidden(App::DesktopWindow& window, const std::function<void()>& draw,
                                                const std::function<void()>& tick,
                                                const std::function<void(bool)>& show) {
    std::vector<double> shown, hidden;
    for (int i = 0; i < kWarmUp + kMeasured; ++i) {
        tick();
        for (const bool on : {true, false}) {
            show(on);
            App::Gl::Finish();
            const auto begin = std::chrono::steady_clock::now();
            draw();
            App::Gl::Finish();
            const auto end = std::chrono::steady_clock::now();
            if (i >= kWarmUp)
                (on ? shown : hidden).push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            window.Swap();
        }
        show(true);
    }
    return {Median(shown), Median(hidden)};
}

constexpr const char* kFloorVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
constexpr const char* kFloorFragment = R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); }
)";

double FillFloor(App::DesktopWindow& window) {
    namespace Gl = App::Gl;
    App::ShaderProgram program;
    std::string error;
    if (!program.Build("floor", kFloorVertex, kFloorFragment, &error)) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 0.0;
    }
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    GLuint texture = 0, vao = 0;
    Gl::GenTextures(1, &texture);
    Gl::BindTexture(GL_TEXTURE_2D, texture);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::GenVertexArrays(1, &vao);
    const glm::ivec2 size = window.DrawableSize();
    const double ms = MeasureFrames(window, [&] {
        Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        Gl::Viewport(0, 0, size.x, size.y);
        Gl::ClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.Use();
        Gl::BindVertexArray(vao);
        Gl::DrawArrays(GL_TRIANGLES, 0, 3);
    });
    Gl::DeleteVertexArrays(1, &vao);
    Gl::DeleteTextures(1, &texture);
    return ms;
}

// The median of each pass over frames drawn with pass timing on, as a JSON object.
std::string PassBreakdown(App::Renderer& renderer, const std::function<void()>& draw,
                          const std::function<void()>& tick) {
    constexpr int kFrames = 15;
    std::vector<App::PassTimes> frames;
    renderer.SetPassTiming(true);
    for (int i = 0; i < kFrames; ++i) {
        tick();
        draw();
        frames.push_back(renderer.Stats().passMs);
    }
    renderer.SetPassTiming(false);
    std::string json = "{";
    const auto add = [&](const char* name, float App::PassTimes::*field) {
        std::vector<double> values;
        for (const App::PassTimes& t : frames) values.push_back(t.*field);
        char text[64];
        std::snprintf(text, sizeof text, "%s\"%s\": %.3f", json.size() > 1 ? ", " : "", name, Median(values));
        json += text;
    };
    add("gather", &App::PassTimes::gather);
    add("shadow", &App::PassTimes::shadow);
    add("background", &App::PassTimes::background);
    add("opaque", &App::PassTimes::opaque);
    add("sky", &App::PassTimes::sky);
    add("transparent", &App::PassTimes::transparent);
    add("particles", &App::PassTimes::particles);
    add("compose", &App::PassTimes::compose);
    add("ui", &App::PassTimes::ui);
    return json + "}";
}

// What one frame drew, as a JSON object.
std::string Counts(const App::RenderStats& stats) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "{\"draws\": %d, \"meshes\": %d, \"meshes_hidden\": %d, \"mesh_triangles\": %d, \"shadow_casters\": %d, "
        "\"ui_batches\": %d, \"ui_vertices\": %d, \"insets\": %d}",
        stats.drawCalls, stats.meshesDrawn, stats.meshesHidden, stats.meshTriangles, stats.shadowCasters,
        stats.uiBatches, stats.uiVertices, stats.insets);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // --game-only: the floor and the game's frames, for a quick look (the sky and the show left at zero).
    const bool gameOnly = argc > 1 && std::string(argv[1]) == "--game-only";
    std::string error;
    auto window = App::DesktopWindow::Open({.width = kWidth, .height = kHeight, .vsync = false}, &error);
    if (!window) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    auto renderer = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error);
    if (!renderer) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    const glm::ivec2 size = window->DrawableSize();
    GLint samples = 0;
    App::Gl::GetIntegerv(GL_SAMPLES, &samples);

    const double floor = FillFloor(*window);
    const double floorCpu = lastCpuMs;

    // The game, played by the scripted player up to the frames measured.
    Engine::Scene game;
    game.GetPlatform().SetScreenSize(size.x, size.y);
    Fireworks::Content::BuildGameScene(game);
    App::AutoPlayer player;
    auto* stages = game.FindFirstObjectOfType<Fireworks::StagesManager>();
    const auto playUntil = [&](const std::function<bool()>& reached, int limit) {
        for (int i = 0; i < limit && !reached(); ++i) {
            player.BeforeTick(game);
            game.Tick(kFrame);
        }
        return reached();
    };
    const auto tickGame = [&] {
        player.BeforeTick(game);
        game.Tick(kFrame);
    };
    int shadowRedraws = 0;
    const auto drawGame = [&] {
        renderer->Render(game, size.x, size.y);
        shadowRedraws += renderer->Stats().shadowMapDrawn ? 1 : 0;
    };
    auto& quality = game.Service<Engine::GraphicsQuality>().quality;
    int craftingFrames = 0, craftingRedraws = 0, previewParticles = 0;
    double crafting = 0.0, craftingLow = 0.0, craftingPaired = 0.0, craftingBare = 0.0, launch = 0.0, launchLow = 0.0,
           launchGlow = 0.0, launchNoGlow = 0.0, craftingCpu = 0.0, launchCpu = 0.0;
    std::string craftingPasses = "{}", launchPasses = "{}", craftingCounts = "{}", launchCounts = "{}";
    std::size_t launchParticles = 0;
    if (playUntil([&] { return stages && stages->GetCurrentStageName() == "StageFilling"; }, 20000)) {
        playUntil([] { return false; }, 90);  // the camera settles on the table
        quality = Engine::EnGraphicsQuality::HIGH;
        shadowRedraws = 0;
        crafting = MeasureFrames(*window, drawGame, tickGame);
        craftingCpu = lastCpuMs;
        previewParticles = renderer->Stats().insetParticles;
        craftingCounts = Counts(renderer->Stats());
        craftingFrames = kWarmUp + kMeasured;
        craftingRedraws = shadowRedraws;
        craftingPasses = PassBreakdown(*renderer, drawGame, tickGame);
        // The same frames with and without the window of bursting sky: what it costs.
        const auto* preview = game.FindFirstObjectOfType<Fireworks::BurstPreview>();
        if (preview && preview->camera) {
            Engine::GameObject& inset = preview->camera->GetGameObject();
            const auto [with, without] =
                MeasureShownAndHidden(*window, drawGame, tickGame, [&inset](bool on) { inset.SetActive(on); });
            craftingPaired = with;
            craftingBare = without;
        }
        quality = Engine::EnGraphicsQuality::LOW;
        craftingLow = MeasureFrames(*window, drawGame, tickGame);
    }
    // In the launch stage: the crafting table's window of bursting sky alone can hold 300 sparks.
    if (playUntil([&] {
            return stages && stages->GetCurrentStageName() == "StageLaunch" && BenchSupport::LiveParticles(game) > 300;
        }, 40000)) {
        quality = Engine::EnGraphicsQuality::HIGH;
        launch = MeasureFrames(*window, drawGame, tickGame);
        launchCpu = lastCpuMs;
        launchParticles = BenchSupport::LiveParticles(game);
        launchCounts = Counts(renderer->Stats());
        launchPasses = PassBreakdown(*renderer, drawGame, tickGame);
        quality = Engine::EnGraphicsQuality::LOW;
        launchLow = MeasureFrames(*window, drawGame, tickGame);
        quality = Engine::EnGraphicsQuality::HIGH;
        std::tie(launchGlow, launchNoGlow) =
            MeasureShownAndHidden(*window, drawGame, tickGame, [&](bool on) { renderer->SetGlowAllowed(on); });
    }

    double skyMs = 0.0, skyCpu = 0.0, skyGlowMs = 0.0, skyNoGlowMs = 0.0, skyLowMs = 0.0;
    std::size_t skyParticles = 0;
    double show = 0.0, showLow = 0.0;
    std::size_t showParticles = 0;
    BenchSupport::HeaviestShelf shelf;
    if (!gameOnly) {
        Engine::Scene sky;
        sky.GetPlatform().SetScreenSize(size.x, size.y);
        skyParticles = BenchSupport::BuildBusySky(sky);
        for (int i = 0; i < 30; ++i) sky.Tick(kFrame);
        sky.Service<Engine::GraphicsQuality>().quality = Engine::EnGraphicsQuality::HIGH;
        skyMs = MeasureFrames(
            *window, [&] { renderer->Render(sky, size.x, size.y); }, [&] { sky.Tick(kFrame); });
        skyCpu = lastCpuMs;
        // What the glow around the sparks costs at the busiest.
        std::tie(skyGlowMs, skyNoGlowMs) = MeasureShownAndHidden(
            *window, [&] { renderer->Render(sky, size.x, size.y); }, [&] { sky.Tick(kFrame); },
            [&](bool on) { renderer->SetGlowAllowed(on); });
        sky.Service<Engine::GraphicsQuality>().quality = Engine::EnGraphicsQuality::LOW;
        skyLowMs = MeasureFrames(
            *window, [&] { renderer->Render(sky, size.x, size.y); }, [&] { sky.Tick(kFrame); });

        // The heaviest show: every shelf full of the heaviest firework, drawn once all are up.
        Engine::Scene showScene;
        showScene.GetPlatform().SetScreenSize(size.x, size.y);
        Fireworks::Content::BuildGameScene(showScene);
        for (int i = 0; i < 180; ++i) showScene.Tick(kFrame);
        shelf = BenchSupport::FillShelvesWithTheHeaviest(showScene);
        if (shelf.show) {
            shelf.show->Play();
            for (int i = 0; i < 60 * 60 && shelf.show->Launched() < shelf.show->Count(); ++i) showScene.Tick(kFrame);
            // The last one's bursts among the others' last sparks.
            for (int i = 0; i < 150; ++i) showScene.Tick(kFrame);
            auto& showQuality = showScene.Service<Engine::GraphicsQuality>().quality;
            const auto drawShow = [&] { renderer->Render(showScene, size.x, size.y); };
            const auto tickShow = [&] { showScene.Tick(kFrame); };
            showQuality = Engine::EnGraphicsQuality::HIGH;
            showParticles = BenchSupport::LiveParticles(showScene);
            show = MeasureFrames(*window, drawShow, tickShow);
            showQuality = Engine::EnGraphicsQuality::LOW;
            showLow = MeasureFrames(*window, drawShow, tickShow);
        } else {
            std::fprintf(stderr, "render bench: %s\n", shelf.error.c_str());
        }
    }

    std::printf(
        "{\"width\": %d, \"height\": %d, \"samples\": %d, \"gl\": \"%s\", \"floor_ms\": %.3f, \"crafting_ms\": %.3f, "
        "\"crafting_low_ms\": %.3f, \"crafting_paired_ms\": %.3f, \"crafting_without_preview_ms\": %.3f, "
        "\"preview_particles\": %d, \"launch_ms\": %.3f, \"launch_low_ms\": %.3f, \"launch_glow_ms\": %.3f, "
        "\"launch_no_glow_ms\": %.3f, \"launch_particles\": %zu, "
        "\"show_ms\": %.3f, \"show_low_ms\": %.3f, \"show_particles\": %zu, \"show_fireworks\": %d, "
        "\"sky_ms\": %.3f, \"sky_low_ms\": %.3f, \"sky_glow_ms\": %.3f, \"sky_no_glow_ms\": %.3f, "
        "\"sky_particles\": %zu, \"crafting_shadow_redraws\": \"%d of %d frames\", \"crafting_passes_ms\": %s, "
        "\"launch_passes_ms\": %s, \"crafting_counts\": %s, \"launch_counts\": %s, \"floor_cpu_ms\": %.3f, "
        "\"crafting_cpu_ms\": %.3f, \"launch_cpu_ms\": %.3f, "
        "\"sky_cpu_ms\": %.3f}\n",
        size.x, size.y, samples, renderer->Description().c_str(), floor, crafting, craftingLow, craftingPaired,
        craftingBare, previewParticles, launch, launchLow, launchGlow, launchNoGlow, launchParticles, show, showLow,
        showParticles, shelf.fireworks, skyMs, skyLowMs, skyGlowMs, skyNoGlowMs, skyParticles, craftingRedraws,
        craftingFrames, craftingPasses.c_str(), launchPasses.c_str(), craftingCounts.c_str(), launchCounts.c_str(),
        floorCpu, craftingCpu, launchCpu, skyCpu);
    return 0;
}
