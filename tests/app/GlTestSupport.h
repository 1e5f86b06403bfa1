#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "app/DesktopWindow.h"
#include "app/render/Renderer.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"

namespace AppTests {

// One rendered frame read back: RGBA8, bottom row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    glm::ivec4 At(int x, int y) const;
    // The share of pixels inside rect (screen pixels) where some channel differs by more than tolerance.
    double ShareDifferent(const Frame& other, const Engine::Rect& rect, int tolerance = 12) const;
    // The share of pixels inside rect within tolerance of the colour.
    double ShareNear(const glm::ivec4& rgb, const Engine::Rect& rect, int tolerance = 3) const;
};

// A hidden window with an OpenGL 3.3 context through SDL's offscreen driver,
// made once per test program and shared; tests skip, saying why, when the
// machine cannot make one.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Sets the scene's screen to the framebuffer, then ticks one frame and draws it (with the shared
    // renderer, or another one made in the same context).
    Frame Draw(Engine::Scene& scene, App::Renderer* with = nullptr);
    App::Renderer& GetRenderer() { return *renderer; }

private:
    static std::unique_ptr<App::DesktopWindow> window;
    static std::unique_ptr<App::Renderer> renderer;
    static std::string whyNot;
};

}  // namespace AppTests
