/*
 * Builds the explosions and the item catalogue into a bare scene and checks that the two fit
 * together. The fixture does the building, and the tests then read the result through the
 * ItemsDataBase singleton, not from a return value. Models are requested through Instantiate and
 * examined in callbacks, which note what they find in locals of the test. Each test therefore
 * steps a frame before it judges those locals, and the locals have to outlive that step.
 */
#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/MovableItem.h"
#include "game/stages/CupData.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;

class CatalogueTest : public TestSupport::SceneFixture {
protected:
    // The explosions come first because BuildCatalogue takes the finished library as an argument.
    // The library stays in a member so that the form cups can later be compared with the very
    // templates they were built from.
    CatalogueTest() {
        auto& assets = scene->Service<Content::ContentAssets>();
        explosions = Content::BuildExplosions(*scene, assets);
        Content::BuildCatalogue(*scene, assets, explosions);
    }
    Content::ExplosionLibrary explosions;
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
                // An ASSERT inside the callback leaves only the callback, not the test. A null
                // copy therefore doesn't raise the counter, and the total checked after the frame
                // falls short as well.
                scene->Assets().Instantiate(entry.model, [&made](Engine::GameObject* copy) {
                    ASSERT_NE(copy, nullptr);
                    ++made;
                    const auto* movable = copy->GetComponent<MovableItem>();
                    ASSERT_NE(movable, nullptr) << "every item can be dragged";
                    EXPECT_TRUE(movable->grippingPosition && movable->craftingPosition);
                });
            }
    StepFrames(1);
    // The total covers tubes and caps together. The next test collects 7 tubes, which leaves 5
    // caps, so adding an item to either list means changing this number.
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
                // A missing copy is stored as null instead of being skipped. The list keeps its
                // length, and the null check in the loop below reports it.
                models.push_back(copy ? copy->GetComponent<FireworkCraftingData>() : nullptr);
            });
    StepFrames(1);
    ASSERT_EQ(models.size(), 7u);
    for (FireworkCraftingData* model : models) {
        ASSERT_NE(model, nullptr);
        // Without this check a model with no steps would ask for step -1 in the next line.
        ASSERT_GT(model->GetStepsCount(), 0);
        EXPECT_EQ(model->GetStep(model->GetStepsCount() - 1), EnCraftStep::CAP);
        EXPECT_TRUE(model->HasStep(EnCraftStep::FILLING));
        // Steps count from 0. Here step 1 must be a mixing, and further down step 0 is read as a
        // filling, so each tube has to open with that pair.
        EXPECT_TRUE(model->GetMixingDataInStep(1).powderChargePosition) << "the container knows where to go";
        model->SetLaunchMode();
        // Launch mode is set before view mode so that both parts are known to have been visible.
        // Otherwise a stick that was never shown would pass the last check of this loop.
        EXPECT_EQ(model->objectsForLaunch.size(), 2u);
        for (const auto& part : model->objectsForLaunch) EXPECT_TRUE(part->ActiveSelf());
        model->SetViewMode();
        EXPECT_FALSE(model->objectsForLaunch[1]->ActiveSelf()) << "the launch stick only shows at the launch";
    }
    // A flat tube index is turned into a group and a place in it. Indices 0 to 2 use up the first
    // group, so 3 becomes the first entry of the second group.
    EXPECT_EQ(catalogue.GetTubeIndex(3), (IndexPair{1, 0}));
    // One model offers only the colours in its filling, one brings a cap of its own.
    int colourOnly = 0;
    int ownCap = 0;
    for (FireworkCraftingData* model : models) {
        if (!model->GetFillingDataInStep(0).useExplosionForm) ++colourOnly;
        // The loop above has already shown that the last step is the cap, so its index can be used
        // here to read cap data.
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

TEST_F(CatalogueTest, EveryFillingOfEveryModelOffersAtLeastOneChoice) {
    // A filling with nothing to choose could never be completed: the player would be stuck in it.
    std::vector<FireworkCraftingData*> models;
    for (const auto& group : ItemsDataBase::Instance().tubes)
        for (const ItemData& entry : group.data)
            scene->Assets().Instantiate(entry.model, [&](Engine::GameObject* copy) {
                models.push_back(copy->GetComponent<FireworkCraftingData>());
            });
    StepFrames(1);
    // With no models the loops below would run zero times and the test would pass without checking
    // a filling.
    ASSERT_FALSE(models.empty());
    for (FireworkCraftingData* model : models)
        for (const FillingData& filling : model->GetAllFillingData())
            EXPECT_TRUE(filling.useExplosionForm || filling.useExplosionNumber || filling.useExplosionColor ||
                        filling.useTrailColor);
}

TEST_F(CatalogueTest, FillingListsArePowderCupsCarryingTheirValues) {
    auto& catalogue = ItemsDataBase::Instance();
    // There must be one cup for each form and in the same order, because the cups are matched with
    // the forms by index at the end of this test.
    ASSERT_EQ(catalogue.fillExplosionForm.size(), explosions.forms.size());
    ASSERT_EQ(catalogue.fillExplosionNumber.size(), 5u);
    EXPECT_GE(catalogue.fillExplosionColor.size(), 8u);
    EXPECT_GE(catalogue.fillTrailColor.size(), 6u);
    struct List {
        const std::vector<ItemData>* items;
        const char* name;
    };
    // The order of the rows gives the indices used below their meaning: 0 is form, 1 number, 2
    // colour and 3 trail. The name only serves the failure message.
    const List lists[] = {{&catalogue.fillExplosionForm, "form"},
                          {&catalogue.fillExplosionNumber, "number"},
                          {&catalogue.fillExplosionColor, "colour"},
                          {&catalogue.fillTrailColor, "trail"}};
    std::vector<std::vector<const CupData*>> cups(4);
    for (std::size_t l = 0; l < 4; ++l)
        for (const ItemData& entry : *lists[l].items) {
            EXPECT_NE(entry.icon, nullptr) << entry.model.Key();
            EXPECT_EQ(entry.EffectiveLock(), EnTypeLock::FREE);
            // The index is captured by value, so each callback keeps the list it was made for even
            // if it runs after the loop has moved on. The cups are captured by reference, since
            // they collect the results.
            scene->Assets().Instantiate(entry.model, [&cups, l](Engine::GameObject* copy) {
                ASSERT_NE(copy, nullptr);
                EXPECT_NE(copy->GetComponent<MovableItem>(), nullptr);
                const auto* cup = copy->GetComponent<CupData>();
                ASSERT_NE(cup, nullptr);
                EXPECT_TRUE(cup->meshRenderer && cup->powderPrefab && cup->powderSpawnPoint);
                // The index must be below the number of materials, so index 0 needs at least one.
                // A negative index turns into a huge number in the cast and fails here too.
                EXPECT_GT(cup->meshRenderer->SharedMaterials().size(), static_cast<std::size_t>(cup->materialIndex))
                    << "the label slot exists";
                cups[l].push_back(cup);
            });
        }
    StepFrames(1);
    for (std::size_t i = 0; i < cups[0].size(); ++i)
        EXPECT_EQ(cups[0][i]->GetObjectData(), explosions.forms[i]) << "form cups burst as the matching form";
    // Number cups count from 1 while the list counts from 0: the first cup carries 1 and the last
    // of the five carries 5.
    for (std::size_t i = 0; i < cups[1].size(); ++i) EXPECT_EQ(cups[1][i]->GetNumberData(), static_cast<int>(i) + 1);
    // Only the two colour lists are compared, each within itself, so a burst colour may also be a
    // trail colour. Taking j below i visits each pair once; eight colours give 28 comparisons.
    for (std::size_t l : {2u, 3u})
        for (std::size_t i = 0; i < cups[l].size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(cups[l][i]->GetColorData(), cups[l][j]->GetColorData()) << lists[l].name << " repeats";
}

}  // namespace
