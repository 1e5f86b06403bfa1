/*
 * Turns a scene into pixels that rendering tests can measure. Suite set-up opens the window and
 * then makes the renderer through it; if either step fails there is no renderer, and each test
 * skips. Draw hands back one frame as a Frame, whose share methods count the pixels in a rectangle
 * that pass a colour test.
 */
#include "tests/app/GlTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Platform.h"

namespace AppTests {

std::unique_ptr<App::DesktopWindow> GlTest::window;
std::unique_ptr<App::Renderer> GlTest::renderer;
std::string GlTest::whyNot;

glm::ivec4 Frame::At(int x, int y) const {
    // Four bytes a pixel, row by row: at width 270, pixel (2, 1) starts at byte (270 + 2) * 4 =
    // 1088.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

namespace {

template <class Test>
double Share(const Frame& frame, const Engine::Rect& rect, Test&& test) {
    const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
    // The far edge is left out: a rect from 10.7 to 15.7 takes columns 10 to 14.
    const int x1 = std::min(frame.width, static_cast<int>(rect.XMax())),
              y1 = std::min(frame.height, static_cast<int>(rect.YMax()));
    int hits = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++total;
            hits += test(x, y) ? 1 : 0;
        }
    // A rect wholly off the frame gives 0, not a division by zero.
    return total ? static_cast<double>(hits) / total : 0.0;
}

// The largest channel difference; alpha is ignored.
int Distance(const glm::ivec4& a, const glm::ivec4& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

double Frame::ShareDifferent(const Frame& other, const Engine::Rect& rect, int tolerance) const {
    // Only this frame's size limits x and y, so other must be as large.
    return Share(*this, rect, [&](int x, int y) { return Distance(At(x, y), other.At(x, y)) > tolerance; });
}

double Frame::ShareNear(const glm::ivec4& rgb, const Engine::Rect& rect, int tolerance) const {
    return Share(*this, rect, [&](int x, int y) { return Distance(At(x, y), rgb) <= tolerance; });
}

void GlTest::SetUpTestSuite() {
    if (window) return;
    // CTest sets this too; a test run by hand should not open windows either.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = App::DesktopWindow::Open({.width = kWidth, .height = kHeight, .visible = false, .vsync = false}, &whyNot);
    if (window) renderer = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &whyNot);
}

void GlTest::TearDownTestSuite() {
    // The renderer goes first, while its context still exists.
    renderer.reset();
    window.reset();
}

void GlTest::SetUp() {
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context through SDL's offscreen driver: " << whyNot;
}

Frame GlTest::Draw(Engine::Scene& scene, App::Renderer* with) {
    App::Renderer& drawing = with ? *with : *renderer;
    const glm::ivec2 size = window->DrawableSize();
    scene.GetPlatform().SetScreenSize(size.x, size.y);
    scene.Tick(1.0f / 60.0f);
    drawing.Render(scene, size.x, size.y);
    // Read before the swap, which leaves the back buffer undefined.
    Frame frame{size.x, size.y, drawing.ReadPixels(size.x, size.y)};
    window->Swap();
    return frame;
}

}  // namespace AppTests
