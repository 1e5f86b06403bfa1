// What the authored scene leaves to defaults: the burst of a filling that names no form.
#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "engine/assets/ObjectTemplate.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/RocketLaunch.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;

class DefaultBurstTest : public TestSupport::SceneFixture {};

TEST_F(DefaultBurstTest, ATubeWhoseFillingOffersNoFormBurstsAsTheDefaultForm) {
    auto& assets = scene->Service<Content::ContentAssets>();
    Content::BuildCatalogue(*scene, assets, Content::BuildExplosions(*scene, assets));
    // Rainbow's only filling offers just the two colours.
    Engine::GameObject& tube = assets.library.Find("Tube/Rainbow")->Spawn(*scene, {0, 0, 100}, glm::quat(1, 0, 0, 0));
    const auto fillings = tube.GetComponent<FireworkCraftingData>()->GetAllFillingData();
    ASSERT_EQ(fillings.size(), 1u);
    ASSERT_FALSE(fillings[0].useExplosionForm);
    tube.GetComponent<RocketLaunch>()->Launch({});
    StepSeconds(2.5f);
    EXPECT_EQ(scene->FindObjectsOfType<ExplosionSetter>().size(), 1u) << "one burst, of the default form";
}

}  // namespace
