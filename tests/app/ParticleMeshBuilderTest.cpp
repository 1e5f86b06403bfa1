/*
 * Checks the mesh built from particle systems, first as plain vertex and index lists and then as
 * pixels. Still() sets up a motionless system, the test emits into it and sometimes steps it, and
 * Build() turns what is alive into quads and ribbons for a fixed camera. Particles must be emitted
 * before the build, and a system moved afterwards needs a new one. The last test draws a whole
 * scene twice, without and with particles, and compares both the frames and the renderer's counts.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/render/ParticleMeshBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "tests/app/GlTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using AppTests::Frame;
using Engine::ParticleSystem;

// The camera looks along +Z: right is +X, up is +Y.
const glm::vec3 kEye(0.0f, 0.0f, -10.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Makes a system that emits nothing by itself and whose particles stay where they are born. The
// caller's settings run last, so they can override these defaults, as the trail test does with the
// speed.
ParticleSystem& Still(Engine::Scene& scene, const glm::vec3& at, const std::function<void(ParticleSystem&)>& more) {
    auto& object = scene.CreateObject("Fx");
    // The object is inactive while the component is added and set up, so the system first becomes
    // active with its final settings.
    object.SetActive(false);
    object.GetTransform().SetPosition(at);
    auto& fx = object.AddComponent<ParticleSystem>();
    fx.playOnAwake = false;
    fx.startSpeed = 0.0f;
    // Ten seconds outlast the steps taken in these tests, so no particle dies before the mesh is
    // built.
    fx.startLifetime = 10.0f;
    more(fx);
    object.SetActive(true);
    return fx;
}

class ParticleMeshBuilderTest : public TestSupport::SceneFixture {
protected:
    // The camera is passed as an eye and two axes, so the scene needs no camera object for these
    // tests.
    void Build() { builder.Build(*scene, kEye, kRight, kUp); }
    App::ParticleMeshBuilder builder;
};

TEST_F(ParticleMeshBuilderTest, EachParticleIsACameraFacingQuadAroundItsGlow) {
    ParticleSystem& light = Still(*scene, {1, 2, 3}, [](ParticleSystem& fx) {
        fx.startSize = 0.5f;
        fx.startColor = glm::vec4(1.0f, 0.5f, 0.2f, 0.5f);
        // Half of the size 0.5 times the halo 4 is 1, so the quad reaches one unit from its centre
        // each way.
        fx.render.halo = 4.0f;
        fx.render.core = 0.7f;
    });
    ParticleSystem& smoke = Still(*scene, {-1, 0, 0}, [](ParticleSystem& fx) {
        fx.startSize = 2.0f;
        fx.startColor = glm::vec4(0.5f, 0.5f, 0.5f, 0.4f);
        fx.render.blend = Engine::EnParticleBlend::ALPHA;
        fx.render.halo = 1.0f;
    });
    light.Emit(1);
    smoke.Emit(1);
    Build();
    ASSERT_EQ(builder.Sprites(), 2u);
    // Four vertices and six indices for each sprite, so two sprites make 8 and 12.
    ASSERT_EQ(builder.Vertices().size(), 8u);
    ASSERT_EQ(builder.Indices().size(), 12u);
    const auto& v = builder.Vertices();
    // Half the size times the halo out from the centre along the camera's axes.
    EXPECT_EQ(v[0].position, glm::vec3(1 - 1.0f, 2 - 1.0f, 3));
    // Corners 0 and 2 lie diagonally opposite, so together they fix the size and place of the
    // quad.
    EXPECT_EQ(v[2].position, glm::vec3(1 + 1.0f, 2 + 1.0f, 3));
    // The shape carries the corner's place in the quad as -1 or 1 in x and y, then the halo and
    // the core.
    EXPECT_EQ(v[0].shape, glm::vec4(-1, -1, 4.0f, 0.7f));
    EXPECT_EQ(v[2].shape, glm::vec4(1, 1, 4.0f, 0.7f));
    // The colour is multiplied by its alpha of 0.5, which gives 0.5, 0.25 and 0.1. The stored
    // alpha is 0, so blending takes nothing away from the background.
    EXPECT_EQ(v[0].color, glm::vec4(0.5f, 0.25f, 0.1f, 0.0f)) << "premultiplied, added as light";
    // The smoke's quad starts at vertex 4. Its half size is 2 / 2 * 1 = 1, which puts the first
    // corner at (-1 - 1, 0 - 1, 0).
    EXPECT_EQ(v[4].position, glm::vec3(-2, -1, 0));
    // 0.5 * 0.4 = 0.2 for each channel, and here the alpha of 0.4 is kept.
    EXPECT_EQ(v[4].color, glm::vec4(0.2f, 0.2f, 0.2f, 0.4f)) << "smoke hides what is behind it";
    // Two triangles over the four corners of each quad.
    const std::vector<std::uint32_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(builder.Indices(), expected);
}

TEST_F(ParticleMeshBuilderTest, DarkParticlesAndEmptySystemsAddNothing) {
    Still(*scene, {0, 0, 0}, [](ParticleSystem&) {});  // nothing emitted
    ParticleSystem& blink = Still(*scene, {0, 0, 0}, [](ParticleSystem& fx) {
        fx.strobe.enabled = true;
        fx.strobe.duty = 0.0f;  // always off
    });
    // These five are well within their ten seconds of life, so a count of zero comes from their
    // darkness and not from their having died.
    blink.Emit(5);
    blink.Simulate(kFrame);
    Build();
    EXPECT_EQ(builder.Sprites(), 0u);
    EXPECT_TRUE(builder.Indices().empty());
}

TEST_F(ParticleMeshBuilderTest, TrailsAreRibbonsThatNarrowAndFadeTowardsTheTail) {
    ParticleSystem& fx = Still(*scene, {0, 0, 0}, [](ParticleSystem& s) {
        s.shape.type = Engine::EnParticleShape::POINTS;
        // A single point above the origin sends the particle straight up, which fixes the
        // direction the ribbon must follow.
        s.shape.points = {{0, 1, 0}};
        s.startSpeed = 6.0f;
        s.startColor = glm::vec4(1.0f, 0.8f, 0.2f, 1.0f);
        s.trail.enabled = true;
        s.trail.maxPoints = 32;
        s.trail.lifetime = 1.0f;
        s.trail.minVertexDistance = 0.09f;
        s.trail.width = 0.4f;
        s.SetTrailColor({0.2f, 1.0f, 0.4f, 1.0f});
    });
    fx.Emit(1);
    for (int i = 0; i < 30; ++i) fx.Simulate(kFrame);
    Build();
    ASSERT_EQ(builder.Ribbons(), 1u);
    const auto& v = builder.Vertices();
    // The one sprite takes the last four vertices, and the ribbon has all those before it.
    const std::size_t ribbonVertices = v.size() - 4;  // the sprite comes last
    ASSERT_GE(ribbonVertices, 10u);
    ASSERT_EQ(ribbonVertices % 2, 0u);
    // The ribbon has two vertices at each of its points and a quad of six indices between
    // neighbouring points. Ten vertices are five pairs and four quads, so 24 indices, plus 6 for
    // the sprite.
    EXPECT_EQ(builder.Indices().size(), 6 * (ribbonVertices / 2 - 1) + 6);
    const glm::vec3 head(fx.Particles().px[0], fx.Particles().py[0], fx.Particles().pz[0]);
    // The head pair straddles the particle, across its flight (up) and the view (+Z): along X.
    EXPECT_NEAR(glm::length((v[0].position + v[1].position) * 0.5f - head), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(v[1].position - v[0].position), 0.4f, 1e-4f);
    // The absolute value leaves open which vertex of the pair is on the left.
    EXPECT_NEAR(std::abs(v[1].position.x - v[0].position.x), 0.4f, 1e-4f);
    // Light only: the fade shows in the premultiplied colour.
    float previousWidth = 1.0f, previousGlow = 2.0f;
    // Walks the pairs from head to tail. The starting values of 1 and 2 are above the 0.4 width
    // and the 0.8 green at the head, so the first pair passes and each later one is held against
    // the pair before it.
    for (std::size_t k = 0; k < ribbonVertices; k += 2) {
        const float width = glm::length(v[k + 1].position - v[k].position);
        EXPECT_LE(width, previousWidth + 1e-5f);
        EXPECT_LE(v[k].color.g, previousGlow + 1e-5f);
        EXPECT_EQ(v[k].color.a, 0.0f);
        // Sprites keep their halo in this component, so a zero there tells the two kinds apart
        // within one mesh.
        EXPECT_EQ(v[k].shape.z, 0.0f) << "marked as ribbon";
        previousWidth = width;
        previousGlow = v[k].color.g;
        // Colour over lifetime times colour over the trail (both the one trail colour), times the star's own.
        if (v[k].color.r > 0.0f) {
            // Green is 1 * 1 * 0.8 = 0.8 and red is 0.2 * 0.2 * 1 = 0.04, a ratio of 20. Fading
            // scales both alike, so the ratio holds along the ribbon; where red has faded to zero
            // there is nothing to divide by.
            EXPECT_NEAR(v[k].color.g / v[k].color.r, (1.0f * 1.0f * 0.8f) / (0.2f * 0.2f * 1.0f), 1e-3f);
        }
    }
    EXPECT_NEAR(v[0].color.g, 0.8f, 0.02f);
    // The last pair must have lost more than 40 percent of the head's green, so below 0.48. This
    // rules out a ribbon of even brightness, which the comparisons in the loop would let through.
    EXPECT_LT(v[ribbonVertices - 2].color.g, 0.8f * 0.6f);
}

TEST_F(ParticleMeshBuilderTest, LocalSpaceParticlesAreDrawnWhereTheirEmitterIs) {
    ParticleSystem& fx = Still(*scene, {0, 0, 0}, [](ParticleSystem& s) {
        s.simulationSpace = Engine::EnSimulationSpace::LOCAL;
        s.render.halo = 1.0f;
        s.startSize = 2.0f;
    });
    fx.Emit(1);
    // The emitter moves after the particle is born. A particle kept in world space would still
    // have its corner at (-1, -1, 0), while a local one follows to 5 - 1 = 4.
    fx.GetTransform().SetPosition({5, 0, 0});
    Build();
    ASSERT_EQ(builder.Sprites(), 1u);
    EXPECT_EQ(builder.Vertices()[0].position, glm::vec3(4, -1, 0));
}

// On the GPU: all the particles of many systems in one draw call, lighting
// the sky where the burst is and nowhere far from it.
class ParticleFrame : public AppTests::GlTest {};

TEST_F(ParticleFrame, ManySystemsDrawInOneCallAndGlowWhereTheyAre) {
    Engine::Scene scene;
    auto& settings = scene.Service<Engine::RenderSettings>();
    // A black sky leaves the particles as the source of the difference between the two frames.
    settings.skyZenith = settings.skyHorizon = glm::vec3(0.0f);
    auto& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -20});
    cameraObject.AddComponent<Engine::Camera>().isMain = true;
    // Drawn before any system exists, this frame is the baseline for the pixels and for the draw
    // calls, so the count is read before the second draw.
    const Frame dark = Draw(scene);
    const int baseCalls = GetRenderer().Stats().drawCalls;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 10; ++i)
        systems.push_back(&Still(scene, {0, 0, 0}, [](ParticleSystem& fx) {
            fx.startSize = 0.6f;
            fx.startColor = glm::vec4(1.0f, 0.4f, 0.1f, 1.0f);
            fx.shape.type = Engine::EnParticleShape::SPHERE;
            fx.shape.radius = 2.0f;
        }));
    for (ParticleSystem* fx : systems) fx->Emit(20);
    const Frame lit = Draw(scene);
    // The glow around the bright ones redraws them on its own target.
    EXPECT_EQ(GetRenderer().Stats().drawCalls - GetRenderer().Stats().glowDrawCalls, baseCalls + 1);
    // Ten systems with 20 particles each.
    EXPECT_EQ(GetRenderer().Stats().particleSprites, 200);
    const float cx = static_cast<float>(lit.width) * 0.5f, cy = static_cast<float>(lit.height) * 0.5f;
    EXPECT_GT(lit.ShareDifferent(dark, {cx - 10, cy - 10, 20, 20}), 0.9) << "the burst lights its middle";
    EXPECT_EQ(lit.ShareDifferent(dark, {0, 0, 20, 20}), 0.0) << "and not the far corner";
    // The dense middle burns white; the burst as a whole, glow included, is in its own colour.
    glm::ivec4 sum(0);
    for (int y = 0; y < lit.height; ++y)
        for (int x = 0; x < lit.width; ++x) sum += lit.At(x, y);
    // Red has to exceed blue by half. White pixels add equally to both, so a burst that was white
    // all over would fail.
    EXPECT_GT(sum.r, sum.b + sum.b / 2) << "in its own colour";
}

}  // namespace
