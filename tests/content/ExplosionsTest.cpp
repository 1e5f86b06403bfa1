/*
 * Plays the explosion templates and a rocket tube in a bare scene and follows them from spawn to
 * disappearance. The first test colours each form through its setter, looks at a live particle and
 * waits until the object is gone. The second launches a tube and watches its flight effects
 * before, during and after the climb. Both use weak references to see that things have removed
 * themselves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "content/Rocket.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/fx/ParticleRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/RocketLaunch.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;

class ExplosionsTest : public TestSupport::SceneFixture {
protected:
    // The base class is constructed first, so the scene already exists when this reference is
    // bound.
    Content::ContentAssets& assets = scene->Service<Content::ContentAssets>();
};

TEST_F(ExplosionsTest, EveryFormIsColouredByItsSetterLightsUpAndRemovesItself) {
    const Content::ExplosionLibrary library = Content::BuildExplosions(*scene, assets);
    const std::vector<std::string> names = {"Peony", "Chrysanthemum", "Willow", "Ring",
                                            "Palm",  "Crossette",     "Heart",  "Strobe"};
    // The order matters as well as the names, because the loop below pairs each name with the form
    // at the same index.
    ASSERT_EQ(std::vector<std::string>(library.names.begin(), library.names.end()), names);
    ASSERT_EQ(library.forms.size(), names.size());
    EXPECT_EQ(library.defaultForm, library.forms.front());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(assets.library.Find("Explosion/" + names[i]), library.forms[i]);
        Engine::GameObject& copy = library.forms[i]->Spawn(*scene, {0, 30, 100}, glm::quat(1, 0, 0, 0));
        auto* setter = copy.GetComponent<ExplosionSetter>();
        ASSERT_NE(setter, nullptr);
        ASSERT_TRUE(setter->particle);
        FillingData filling;
        // The two colours differ clearly, so a setter that mixed up burst and trail would fail the
        // particle check below.
        filling.explosionColor = {0.1f, 0.9f, 0.2f, 1.0f};
        filling.trailColor = {0.9f, 0.1f, 0.2f, 1.0f};
        setter->SetData(filling);
        // This reference turns false once the object is destroyed, which a plain pointer couldn't
        // tell.
        Engine::Ref<Engine::GameObject> alive(copy);
        StepFrames(2);
        Engine::ParticleSystem& stars = *setter->particle;
        // Must hold before the first particle is read by index in the next line.
        ASSERT_GT(stars.ParticleCount(), 0u);
        EXPECT_EQ(stars.Particles().startColor[0], filling.explosionColor);
        // Over within a few seconds, leaving nothing behind.
        StepSeconds(8.0f);
        EXPECT_FALSE(alive);
    }
    // One more frame, then the registry must be empty: no form may leave a particle system behind,
    // including child systems the loop didn't look at.
    StepFrames(1);
    EXPECT_TRUE(scene->Service<Engine::ParticleRegistry>().Systems().empty());
}

TEST_F(ExplosionsTest, TubesAreRocketsThatClimbToTheBurstHeightOnFlameAndSmoke) {
    Content::BuildCatalogue(*scene, assets, Content::BuildExplosions(*scene, assets));
    Engine::GameObject& tube = assets.library.Find("Tube/Crimson")->Spawn(*scene, {0, 0, 100}, glm::quat(1, 0, 0, 0));
    auto* launch = tube.GetComponent<RocketLaunch>();
    ASSERT_NE(launch, nullptr);
    EXPECT_NE(tube.GetComponent<FireworkCraftingData>(), nullptr) << "on the model's own object";
    EXPECT_EQ(launch->takeOffAltitude, Content::kTakeOffAltitude);
    ASSERT_FALSE(launch->flightEffects.empty());
    StepFrames(5);
    for (const auto& effect : launch->flightEffects) EXPECT_EQ(effect->ParticleCount(), 0u) << "quiet until launched";

    // The list is copied before the launch because the rocket, and its own list with it, may be
    // gone by the time the effects are checked again.
    std::vector<Engine::Ref<Engine::ParticleSystem>> effects = launch->flightEffects;
    launch->Launch({});
    StepSeconds(1.0f);
    for (const auto& effect : effects) EXPECT_GT(effect->ParticleCount(), 0u);
    StepSeconds(12.0f);
    for (const auto& effect : effects) EXPECT_FALSE(effect) << "gone once faded, with the rocket";
}

}  // namespace
