#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
