/*
 * Checks which light a scene treats as its main one, passing over a disabled light and one on an
 * inactive object, and that a light shines along its object's forward axis.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/fx/Light.h"
#include "tests/support/SceneFixture.h"

namespace {

class LightTest : public TestSupport::SceneFixture {};

TEST_F(LightTest, MainIsTheFirstLiveLight) {
    EXPECT_EQ(Engine::Light::Main(*scene), nullptr);
    auto& off = Create("Off").AddComponent<Engine::Light>();
    off.SetEnabled(false);
    auto& hidden = Create("Hidden").AddComponent<Engine::Light>();
    hidden.GetGameObject().SetActive(false);
    auto& sun = Create("Sun").AddComponent<Engine::Light>();
    Create("Moon").AddComponent<Engine::Light>();
    EXPECT_EQ(Engine::Light::Main(*scene), &sun);
}

TEST_F(LightTest, ShinesAlongItsForwardAxis) {
    auto& light = Create("Sun").AddComponent<Engine::Light>();
    EXPECT_EQ(light.shadows, Engine::EnLightShadows::NONE);
    // Turning +Z by 90 degrees about X points it straight down, to (0, -1, 0).
    light.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    const glm::vec3 d = light.Direction();
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
}

}  // namespace
