#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/BloomForm.h"
#include "app/render/FlashLights.h"
#include "app/render/RenderScale.h"

namespace {

using Flash = Engine::BreakFlashes::Flash;

Flash At(float x, glm::vec3 colour, float intensity) { return Flash{{x, 0, 0}, colour, intensity, 0.0, 1.0f}; }

TEST(FlashLightsTest, TheBrightestFlashesLightTheSceneAndTheFaintNone) {
    const std::vector<Flash> lit = {At(1, {1, 0, 0}, 0.2f),  At(2, {0, 0.5f, 0}, 1.0f), At(3, {1, 1, 1}, 0.005f),
                                    At(4, {0, 0, 1}, 1.5f),  At(5, {1, 1, 0}, 0.9f),    At(6, {1, 0, 1}, 0.3f),
                                    At(7, {0, 1, 1}, 0.25f), At(8, {1, 0.5f, 0}, 0.1f)};
    const std::vector<App::FlashLight> lights = App::PickFlashLights(lit);
    // Brightest first by the peak of colour times intensity; the near-spent white is too faint to show.
    const float order[] = {4, 5, 2, 6, 7, 1};
    ASSERT_EQ(lights.size(), std::size(order));
    for (std::size_t i = 0; i < lights.size(); ++i) EXPECT_EQ(lights[i].position.x, order[i]) << i;
    EXPECT_EQ(lights[0].color, glm::vec3(0, 0, 1.5f)) << "colour times intensity";
    EXPECT_EQ(App::PickFlashLights(lit, 2).size(), 2u);
    EXPECT_TRUE(App::PickFlashLights(lit, 0).empty());
    EXPECT_TRUE(App::PickFlashLights({}).empty());
}

TEST(FlashLightsTest, TheGlowIsOffOnLowAndOnAutoWhenFramesRunShort) {
    using Engine::EnGraphicsQuality;
    struct Case {
        EnGraphicsQuality quality;
        float scale;
        App::BloomForm expected;
    };
    const App::BloomForm full{4, 3}, off{};
    for (const Case& c : {Case{EnGraphicsQuality::HIGH, 1.0f, full}, Case{EnGraphicsQuality::LOW, 0.5f, off},
                          Case{EnGraphicsQuality::AUTO, 1.0f, full}, Case{EnGraphicsQuality::AUTO, 0.625f, full},
                          Case{EnGraphicsQuality::AUTO, App::RenderScale::LOW, off}}) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(App::BloomFor(c.quality, c.scale), c.expected);
        EXPECT_EQ(App::BloomFor(c.quality, c.scale).On(), c.expected.divisor > 0);
    }
}

// A 400 x 800 view from the origin down -z, 90 degrees high: a point at depth d and height y
// lands (y / d + 1) * 400 pixels up.
TEST(FlashLightsTest, TheGlowIsAddedOnlyWhereItCanReach) {
    const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 0.5f, 0.1f, 100.0f);
    const App::BloomForm full{4, 3};
    const auto box = [](glm::vec3 lo, glm::vec3 hi) {
        Engine::Bounds b;
        b.Encapsulate(lo);
        b.Encapsulate(hi);
        return b;
    };
    // A small burst in the middle: its place, grown by the widest blur (a few of the coarsest level's
    // texels: 4 x 8 pixels each), and no more.
    const App::PixelRect middle = App::GlowReach(full, box({-0.1f, -0.1f, -10}, {0.1f, 0.1f, -9}), viewProjection, 400, 800);
    EXPECT_GE(middle.x, 200 - 4 - 128);
    EXPECT_LE(middle.x, 200 - 4 - 64);
    EXPECT_GE(middle.y, 400 - 9 - 128);
    EXPECT_LE(middle.y, 400 - 9 - 64);
    EXPECT_NEAR(middle.x + middle.width / 2, 200, 1);
    EXPECT_NEAR(middle.y + middle.height / 2, 400, 1);
    // Clamped to the view; the whole of it when some sparks are behind the eye; none off to the side,
    // beyond the blur's reach, or with the glow off.
    const App::PixelRect high = App::GlowReach(full, box({-1, 8, -10}, {1, 9.5f, -10}), viewProjection, 400, 800);
    EXPECT_EQ(high.y + high.height, 800);
    EXPECT_LT(high.y, 800 - 64);
    const App::PixelRect whole{0, 0, 400, 800};
    EXPECT_EQ(App::GlowReach(full, box({-1, -1, -10}, {1, 1, 5}), viewProjection, 400, 800), whole);
    EXPECT_TRUE(App::GlowReach(full, box({-20, 0, -10}, {-19, 1, -10}), viewProjection, 400, 800).Empty());
    EXPECT_TRUE(App::GlowReach(App::BloomForm{}, box({-1, -1, -10}, {1, 1, -9}), viewProjection, 400, 800).Empty());
    EXPECT_TRUE(App::GlowReach(full, Engine::Bounds{}, viewProjection, 400, 800).Empty());
}

}  // namespace
