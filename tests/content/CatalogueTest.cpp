#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "engine/assets/AssetLoader.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/MovableItem.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;

class CatalogueTest : public TestSupport::SceneFixture {
protected:
    CatalogueTest() { Content::BuildCatalogue(*scene, scene->Service<Content::ContentAssets>()); }
};

TEST_F(CatalogueTest, EveryEntryHasAnIconAndATemplateTheLoaderCanMake) {
    auto& catalogue = ItemsDataBase::Instance();
    ASSERT_FALSE(catalogue.tubes.empty());
    ASSERT_FALSE(catalogue.caps.empty());
    EXPECT_EQ(catalogue.tubes[0].data[0].EffectiveLock(), EnTypeLock::FREE) << "a new player can pick a tube";
    int made = 0;
    for (auto* groups : {&catalogue.tubes, &catalogue.caps})
        for (const auto& group : *groups)
            for (const ItemData& entry : group.data) {
                EXPECT_NE(entry.icon, nullptr) << entry.model.Key();
                scene->Assets().Instantiate(entry.model, [&made](Engine::GameObject* copy) {
                    ASSERT_NE(copy, nullptr);
                    ++made;
                    const auto* movable = copy->GetComponent<MovableItem>();
                    ASSERT_NE(movable, nullptr) << "every item can be dragged";
                    EXPECT_TRUE(movable->grippingPosition && movable->craftingPosition);
                });
            }
    StepFrames(1);
    EXPECT_EQ(made, 12);
    EXPECT_EQ(catalogue.tubes.size(), 3u);
    EXPECT_EQ(catalogue.caps.size(), 2u);
}

TEST_F(CatalogueTest, TubesAreFireworkModelsWhoseStepsEndWithTheCap) {
    auto& catalogue = ItemsDataBase::Instance();
    std::vector<FireworkCraftingData*> models;
    for (const auto& group : catalogue.tubes)
        for (const ItemData& entry : group.data)
            scene->Assets().Instantiate(entry.model, [&](Engine::GameObject* copy) {
                models.push_back(copy ? copy->GetComponent<FireworkCraftingData>() : nullptr);
            });
    StepFrames(1);
    ASSERT_EQ(models.size(), 7u);
    for (FireworkCraftingData* model : models) {
        ASSERT_NE(model, nullptr);
        ASSERT_GT(model->GetStepsCount(), 0);
        EXPECT_EQ(model->GetStep(model->GetStepsCount() - 1), EnCraftStep::CAP);
        EXPECT_TRUE(model->HasStep(EnCraftStep::FILLING));
        EXPECT_TRUE(model->GetMixingDataInStep(1).powderChargePosition) << "the container knows where to go";
        model->SetLaunchMode();
        EXPECT_EQ(model->objectsForLaunch.size(), 2u);
        for (const auto& part : model->objectsForLaunch) EXPECT_TRUE(part->ActiveSelf());
        model->SetViewMode();
        EXPECT_FALSE(model->objectsForLaunch[1]->ActiveSelf()) << "the launch stick only shows at the launch";
    }
    EXPECT_EQ(catalogue.GetTubeIndex(3), (IndexPair{1, 0}));
    // One model offers only the colours in its filling, one brings a cap of its own.
    int colourOnly = 0;
    int ownCap = 0;
    for (FireworkCraftingData* model : models) {
        if (!model->GetFillingDataInStep(0).useExplosionForm) ++colourOnly;
        const CapData& cap = model->GetCapDataInStep(model->GetStepsCount() - 1);
        if (cap.type == EnCapType::UNIQUE) {
            ++ownCap;
            EXPECT_NE(cap.cap.icon, nullptr);
            EXPECT_NE(scene->Service<Content::ContentAssets>().library.Find(cap.cap.model.Key()), nullptr);
        }
    }
    EXPECT_EQ(colourOnly, 1);
    EXPECT_EQ(ownCap, 1);
}

}  // namespace
