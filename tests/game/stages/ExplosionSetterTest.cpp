/*
 * Checks that a filling's chosen colours reach a particle effect, and that the effect keeps its
 * own where the filling chose none. The main test builds a fresh effect for each combination of
 * the two flags, applies the filling, lets one burst out and reads the particles and both trail
 * gradients.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/fx/ParticleSystem.h"
#include "game/stages/ExplosionSetter.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::ExplosionSetter;

class ExplosionSetterTest : public TestSupport::SceneFixture {};

TEST_F(ExplosionSetterTest, SetsOnlyTheColoursTheFillingChoseAndTheStarsWearThem) {
    const glm::vec4 own(0.9f, 0.8f, 0.1f, 1.0f), ownTrailHead(1, 0.5f, 0, 1), ownTrailTail(0.3f, 0, 0, 0);
    const glm::vec4 chosen(0.1f, 0.3f, 1.0f, 1.0f), chosenTrail(0.2f, 1.0f, 0.4f, 1.0f);
    struct Case {
        bool useColor, useTrail;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "colour " << c.useColor << ", trail " << c.useTrail);
        auto& object = Create("Burst");
        // Inactive until the burst, the trail and the setter's link to the effect are in place.
        object.SetActive(false);
        auto& fx = object.AddComponent<Engine::ParticleSystem>();
        // Blue runs from 0.05 to 0.1 here while the chosen colour has 1.0, so no random pick from
        // this range can equal it by chance.
        fx.startColor = Engine::MinMaxColor(own, own * 0.5f);
        fx.bursts = {{0.0f, 10.0f}};
        fx.trail.enabled = true;
        fx.trail.colorOverLifetime = {{0.0f, ownTrailHead}, {1.0f, ownTrailTail}};
        fx.trail.colorOverTrail = {{0.0f, ownTrailHead}, {1.0f, ownTrailTail}};
        auto& setter = object.AddComponent<ExplosionSetter>();
        setter.particle = &fx;
        object.SetActive(true);

        Fireworks::FillingData filling;
        filling.useExplosionColor = c.useColor;
        filling.explosionColor = chosen;
        filling.useTrailColor = c.useTrail;
        filling.trailColor = chosenTrail;
        // Called before the first frame after activation, so the burst at time 0 already starts in
        // the chosen colour.
        setter.SetData(filling);
        StepFrames(1);

        // An ASSERT, because with no particles the loop below would pass without checking
        // anything.
        ASSERT_EQ(fx.ParticleCount(), 10u);
        for (std::size_t i = 0; i < fx.ParticleCount(); ++i) {
            const glm::vec4 start = fx.Particles().startColor[i];
            if (c.useColor) {
                EXPECT_EQ(start, chosen);
            } else {
                EXPECT_NE(start, chosen);
            }
        }
        for (const Engine::ColorGradient* g : {&fx.trail.colorOverLifetime, &fx.trail.colorOverTrail}) {
            // The midpoint shows whether the gradient is flat: unchosen, t = 0.5 gives (0.65,
            // 0.25, 0, 0.5); chosen, all three samples are the same colour.
            for (const float t : {0.0f, 0.5f, 1.0f}) {
                const glm::vec4 expected = c.useTrail ? chosenTrail : glm::mix(ownTrailHead, ownTrailTail, t);
                EXPECT_LT(glm::length(g->Evaluate(t) - expected), 1e-5f);
            }
        }
        // Removes this case's effect before the next one is made; fx and setter must not be used
        // after this.
        scene->Destroy(object);
        StepFrames(1);
    }
}

TEST_F(ExplosionSetterTest, WithoutAParticleEffectNothingHappens) {
    auto& setter = Create("Empty").AddComponent<ExplosionSetter>();
    Fireworks::FillingData chosen;
    // Both flags are on, so the setter has colours to apply and the missing effect is the one
    // thing that can stop it.
    chosen.useExplosionColor = chosen.useTrailColor = true;
    setter.SetData(chosen);
    StepFrames(1);
    EXPECT_FALSE(setter.particle) << "it finds no effect of its own accord";
    EXPECT_EQ(setter.GetGameObject().GetComponent<Engine::ParticleSystem>(), nullptr) << "nor makes one";
}

}  // namespace
