// What drawing a frame costs on this machine's GL, beside the least a frame of
// the same size and multisampling can cost (the fill floor: a clear and one
// full-screen textured quad). Frames: the crafting table while powders are
// poured (the filling stage), a launch while its bursts are in the sky, and a
// sky of 20 fireworks with 100,000 live particles; the two game frames also at
// the Low graphics setting. Each figure is the median of the frames measured,
// every frame ended with glFinish so that the GL's work is inside it; ticking
// the scene is not. The scripted player reaches the game's frames through
// pointer input, ticking without drawing on the way. The two game frames are
// also broken down by pass (each waited for with glFinish). Prints one JSON object.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/DesktopWindow.h"
#include "app/render/Gl.h"
#include "app/render/Renderer.h"
#include "app/render/ShaderProgram.h"
#include "bench/support/BusySky.h"
#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsQuality.h"
#include "game/stages/StagesManager.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmUp = 5, kMeasured = 31;
constexpr float kFrame = 1.0f / 60.0f;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The median milliseconds of draw after the warm-up calls; tick runs before each, untimed.
double MeasureFrames(
    App::DesktopWindow& window, const std::function<void()>& draw, const std::function<void()>& tick = [] {}) {
    std::vector<double> times;
    for (int i = 0; i < kWarmUp + kMeasured; ++i) {
        tick();
        App::Gl::Finish();
        const auto begin = std::chrono::steady_clock::now();
        draw();
        App::Gl::Finish();
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmUp) times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        window.Swap();
    }
    return Median(times);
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

std::size_t LiveParticles(const Engine::Scene& scene) {
    std::size_t live = 0;
    for (const auto* system : scene.FindObjectsOfType<Engine::ParticleSystem>()) live += system->ParticleCount();
    return live;
}

}  // namespace

int main() {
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
    int craftingFrames = 0, craftingRedraws = 0;
    double crafting = 0.0, craftingLow = 0.0, launch = 0.0, launchLow = 0.0;
    std::string craftingPasses = "{}", launchPasses = "{}";
    std::size_t launchParticles = 0;
    if (playUntil([&] { return stages && stages->GetCurrentStageName() == "StageFilling"; }, 20000)) {
        playUntil([] { return false; }, 90);  // the camera settles on the table
        quality = Engine::EnGraphicsQuality::HIGH;
        shadowRedraws = 0;
        crafting = MeasureFrames(*window, drawGame, tickGame);
        craftingFrames = kWarmUp + kMeasured;
        craftingRedraws = shadowRedraws;
        craftingPasses = PassBreakdown(*renderer, drawGame, tickGame);
        quality = Engine::EnGraphicsQuality::LOW;
        craftingLow = MeasureFrames(*window, drawGame, tickGame);
    }
    if (playUntil([&] { return LiveParticles(game) > 300; }, 40000)) {
        quality = Engine::EnGraphicsQuality::HIGH;
        launch = MeasureFrames(*window, drawGame, tickGame);
        launchParticles = LiveParticles(game);
        launchPasses = PassBreakdown(*renderer, drawGame, tickGame);
        quality = Engine::EnGraphicsQuality::LOW;
        launchLow = MeasureFrames(*window, drawGame, tickGame);
    }

    Engine::Scene sky;
    sky.GetPlatform().SetScreenSize(size.x, size.y);
    const std::size_t skyParticles = BenchSupport::BuildBusySky(sky);
    for (int i = 0; i < 30; ++i) sky.Tick(kFrame);
    sky.Service<Engine::GraphicsQuality>().quality = Engine::EnGraphicsQuality::HIGH;
    const double skyMs = MeasureFrames(
        *window, [&] { renderer->Render(sky, size.x, size.y); }, [&] { sky.Tick(kFrame); });

    std::printf(
        "{\"width\": %d, \"height\": %d, \"samples\": %d, \"gl\": \"%s\", \"floor_ms\": %.3f, \"crafting_ms\": %.3f, "
        "\"crafting_low_ms\": %.3f, \"launch_ms\": %.3f, \"launch_low_ms\": %.3f, \"launch_particles\": %zu, "
        "\"sky_ms\": %.3f, \"sky_particles\": %zu, \"crafting_shadow_redraws\": \"%d of %d frames\", "
        "\"crafting_passes_ms\": %s, \"launch_passes_ms\": %s}\n",
        size.x, size.y, samples, renderer->Description().c_str(), floor, crafting, craftingLow, launch, launchLow,
        launchParticles, skyMs, skyParticles, craftingRedraws, craftingFrames, craftingPasses.c_str(),
        launchPasses.c_str());
    return 0;
}
