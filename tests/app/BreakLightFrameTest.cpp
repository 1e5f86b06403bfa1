/*
 * Renders a dark field off-screen and judges the light on it by comparing whole frames and the
 * renderer's statistics. The fixture removes the sky and nearly all ambient light, so that what
 * differs between two draws comes from the one thing a test changed: a flash added to the scene's
 * service, or the mirror switched on in the render settings. Each test therefore draws its
 * reference frame first.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/app/GlTestSupport.h"

namespace {

using AppTests::Frame;

// A dark grey field in a black night, no light but what a break brings, seen
// from a little above it looking a little down.
class BreakLightFrame : public AppTests::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        auto& look = scene.Service<Engine::RenderSettings>();
        look.drawSky = false;
        look.ambientSky = look.ambientGround = glm::vec3(0.02f);
        auto& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 4, -12});
        cameraObject.GetTransform().SetEulerAngles({12, 0, 0});
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.isMain = true;
        camera.backgroundColor = glm::vec4(0, 0, 0, 1);
        field = Engine::Mesh::Box({80, 0.2f, 80});
        auto& ground = scene.CreateObject("Field");
        ground.GetTransform().SetPosition({0, -0.1f, 30});
        auto& meshRenderer = ground.AddComponent<Engine::MeshRenderer>();
        meshRenderer.mesh = &field;
        meshRenderer.SetSharedMaterial(&grey);
    }
    // Red, green and blue summed over the lower half of the frame, where the field is.
    static glm::ivec4 LowerSum(const Frame& f) {
        glm::ivec4 sum(0);
        // Row 0 is the bottom of the picture, so the lower half is the first half of the rows.
        for (int y = 0; y < f.height / 2; ++y)
            for (int x = 0; x < f.width; ++x) sum += f.At(x, y);
        return sum;
    }

    Engine::Scene scene;
    Engine::Mesh field;
    Engine::Material grey{"Grey", {0.4f, 0.4f, 0.4f, 1}};
};

TEST_F(BreakLightFrame, AFlashLightsTheGroundInItsColourAndFadesWithItsStars) {
    const Frame dark = Draw(scene);
    EXPECT_EQ(GetRenderer().Stats().flashLights, 0);
    scene.Service<Engine::BreakFlashes>().Add({0, 20, 25}, {1.0f, 0.3f, 0.1f}, 1.0f, 1.0f);
    const Frame lit = Draw(scene);
    EXPECT_EQ(GetRenderer().Stats().flashLights, 1);
    const glm::ivec4 before = LowerSum(dark), after = LowerSum(lit);
    EXPECT_GT(after.r, before.r * 2) << "the ground catches the flash";
    // Subtracting the dark frame leaves only the flash's share. Its red is ten times its blue, so
    // a factor of three leaves room for the field's shading and rounding.
    EXPECT_GT(after.r - before.r, 3 * (after.b - before.b)) << "in the flash's colour";
    // About 1.17 seconds of game time, after which no flash may be counted and the picture must be
    // the dark one again.
    for (int i = 0; i < 70; ++i) scene.Tick(1.0f / 60.0f);
    const Frame spent = Draw(scene);
    EXPECT_EQ(GetRenderer().Stats().flashLights, 0);
    EXPECT_EQ(spent.ShareDifferent(dark, {0, 0, static_cast<float>(dark.width), static_cast<float>(dark.height)}, 2),
              0.0);
}

TEST_F(BreakLightFrame, StillWaterMirrorsTheSparksBelowItsHorizonOnly) {
    auto& object = scene.CreateObject("Sparks");
    // Kept inactive while it is set up, so that playOnAwake is already off when the object is
    // switched on and the only sparks are the 40 emitted by hand.
    object.SetActive(false);
    object.GetTransform().SetPosition({0, 9, 40});
    auto& fx = object.AddComponent<Engine::ParticleSystem>();
    fx.playOnAwake = false;
    // Sparks without speed, and no tick between the draws, keep both frames at the same moment.
    fx.startSpeed = 0.0f;
    fx.startLifetime = 10.0f;
    fx.startSize = 1.5f;
    fx.startColor = glm::vec4(0.3f, 1.0f, 0.4f, 1.0f);
    fx.shape.type = Engine::EnParticleShape::SPHERE;
    fx.shape.radius = 3.0f;
    object.SetActive(true);
    fx.Emit(40);
    const Frame plain = Draw(scene);
    EXPECT_FALSE(GetRenderer().Stats().reflection);
    auto& look = scene.Service<Engine::RenderSettings>();
    look.mirror = true;
    look.mirrorHeight = 0.0f;
    const Frame mirrored = Draw(scene);
    EXPECT_TRUE(GetRenderer().Stats().reflection);
    const auto w = static_cast<float>(plain.width), h = static_cast<float>(plain.height);
    // The sparks stand above the field's far end; their image lies on the field below it.
    const glm::ivec4 below = LowerSum(mirrored) - LowerSum(plain);
    EXPECT_GT(below.g, 2000) << "no reflection on the water";
    // The sparks' green is a little over three times their red, so twice is a cautious bound.
    EXPECT_GT(below.g, 2 * below.r) << "the reflection is the sparks' colour";
    // The rectangle is the top quarter of the frame, as rows count from the bottom.
    EXPECT_EQ(mirrored.ShareDifferent(plain, {0, h * 0.75f, w, h * 0.25f}, 2), 0.0) << "nothing changes in the sky";
    // Nothing mirrors when the eye is under the water.
    look.mirrorHeight = 10.0f;
    // The camera's height is 4, so water at 10 lies above it.
    Draw(scene);
    EXPECT_FALSE(GetRenderer().Stats().reflection);
}

}  // namespace
