/*
 * Runs the storage screen end to end: records go in through the screen, the shelf views sell or
 * launch them, and the outcome is read from three sides. These are the model standing under a
 * place, the state of the shelf, and the keys in the save store. Models arrive some frames after
 * their record, so a test steps frames before it looks for one. The in-memory record and the
 * stored one are checked separately because a sale has to clear both.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/SaveManager.h"
#include "game/data/SaveData.h"
#include "tests/game/stages/LaunchFixture.h"

namespace LaunchTests {
namespace {

using Tamber::Save::SaveManager;

class StorageTest : public LaunchFixture {
protected:
    // The arguments are tube, fillings and cap, in that order. Each call makes a new record, so
    // two places never share one.
    static std::shared_ptr<SaveData> Rocket() {
        return std::make_shared<SaveData>(IndexPair{0, 0}, std::vector<std::string>{"EF0|EN0|EC0|TC0"},
                                          IndexPair{0, 0});
    }
    // A model counts as shown when it is the first child of the place's parent; null means the
    // place stands bare. The index is not checked, so it must name an existing place.
    const Engine::Transform* Shown(int place) const {
        const Engine::Transform& spot = *storage->storagePlaces[static_cast<std::size_t>(place)].parent;
        return spot.ChildCount() > 0 ? &spot.GetChild(0) : nullptr;
    }
    ShelfView& Shelf(int place) { return *storage->storagePlaces[static_cast<std::size_t>(place)].shelfView; }
    // The place's record as the next start of the game reads it.
    static SaveData Reloaded(int place) { return SaveData(StageStorageScreen::SaveKey(place)); }
};

TEST_F(StorageTest, FireworksFillTheFirstFreePlacesAndASaleFreesOneForGood) {
    EXPECT_TRUE(storage->HasEmptyPlace());
    EXPECT_EQ(storage->GetIndexEmptyPlace(), 0);
    for (int i = 0; i < 3; ++i) storage->AddFirework(Rocket());
    StepFrames(3);
    EXPECT_FALSE(storage->HasEmptyPlace());
    for (int place = 0; place < 3; ++place) {
        ASSERT_NE(Shown(place), nullptr) << place;
        EXPECT_EQ(Reloaded(place).tubeIndex, (IndexPair{0, 0}));
    }
    storage->AddFirework(Rocket());
    // The default -9 differs from -1, which is a legal group index in a record, so getting -9 back
    // proves that the key was never written.
    EXPECT_EQ(SaveManager::GetKey("Firework3TubeGroupIndex", -9), -9) << "no fourth place, nothing stored";

    // The shelf opens; selling pays, closes it and empties the place.
    Shelf(1).ButtonShowContextButtons();
    StepSeconds(0.5f);
    ASSERT_TRUE(Shelf(1).isShow);
    // Taken after the shelf has opened, so that the difference covers the sale and the closing it
    // causes, but not the opening.
    const int tapsBefore = Taps();
    Shelf(1).ButtonSell();
    StepSeconds(0.5f);
    EXPECT_EQ(Taps() - tapsBefore, 2);
    EXPECT_EQ(money->CurrentValue(), 300);
    EXPECT_FALSE(Shelf(1).isShow);
    EXPECT_FALSE(Shelf(1).contextButtonsParent->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(1), nullptr);
    EXPECT_TRUE(Reloaded(1).IsEmpty());
    // A sale stores a count of 0 instead of removing the key; with the key gone, -9 would come
    // back.
    EXPECT_EQ(SaveManager::GetKey("Firework1FillingsNumber", -9), 0);
    storage->SellFirework(1);
    EXPECT_EQ(money->CurrentValue(), 300) << "an empty place sells for nothing";

    // Places 0 and 2 are still taken, so this record must land in the gap at 1 and not after the
    // last one.
    storage->AddFirework(Rocket());
    StepFrames(3);
    EXPECT_NE(Shown(1), nullptr);
}

TEST_F(StorageTest, AStoredFireworkStandsOnItsPlaceInViewModeWithItsCap) {
    storage->AddFirework(Rocket());
    storage->AddFirework(std::make_shared<SaveData>(IndexPair{0, 1}, std::vector<std::string>{}, IndexPair{-1, 3}));
    StepFrames(3);
    const Engine::Transform* rocket = Shown(0);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(rocket->Find("View")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rocket->Find("Launch")->GetGameObject().ActiveSelf());
    EXPECT_NE(rocket->Find("Cap"), nullptr);
    ASSERT_NE(Shown(1), nullptr);
    EXPECT_NE(Shown(1)->Find("OwnCap"), nullptr) << "a negative cap group shows the model's own cap";
}

TEST_F(StorageTest, AFireworkSoldBeforeItArrivedNeverAppears) {
    // The model needs 5 frames. The sale comes after 1, while the load is still under way, and the
    // 8 frames that follow carry the test past the arrival.
    scene->Assets().SetLatencyFrames(5);
    storage->AddFirework(Rocket());
    StepFrames(1);
    storage->SellFirework(0);
    StepFrames(8);
    EXPECT_EQ(Shown(0), nullptr);
    // Searching the whole scene also catches a model that was created but never attached to its
    // place.
    EXPECT_EQ(scene->Find("Rocket"), nullptr);
    EXPECT_EQ(money->CurrentValue(), 300);
}

TEST_F(StorageTest, OneShelfIsOpenAtATimeAndAnEmptyOneNeverOpens) {
    storage->AddFirework(Rocket());
    storage->AddFirework(Rocket());
    StepFrames(3);
    // Two rockets fill places 0 and 1, so shelf 2 has no record; an index of -1 means that no
    // shelf is open.
    Shelf(2).ButtonShowContextButtons();
    EXPECT_EQ(storage->indexCurrentShelfView, -1);
    EXPECT_FALSE(Shelf(2).contextButtonsParent->GetGameObject().ActiveSelf());

    Shelf(0).ButtonShowContextButtons();
    StepSeconds(0.5f);
    const int tapsBefore = Taps();
    Shelf(1).ButtonShowContextButtons();
    StepSeconds(0.5f);
    EXPECT_EQ(Taps() - tapsBefore, 1) << "closing A plays its tap; opening B plays none";
    EXPECT_FALSE(Shelf(0).isShow);
    EXPECT_TRUE(Shelf(1).isShow);
    EXPECT_EQ(storage->indexCurrentShelfView, 1);
    EXPECT_EQ(Shelf(1).contextButtonsParent->LocalScale(), glm::vec3(1.0f));

    // Launching from a shelf is a repeat of the record the shelf keeps.
    Shelf(1).ButtonLaunch();
    EXPECT_EQ(manager->currentStage.Get(), static_cast<Stage*>(launch));
    EXPECT_TRUE(launch->isRepeat);
    EXPECT_EQ(launch->CurrentSaveData, storage->storagePlaces[1].saveData);
}

TEST_F(StorageTest, DamagedRecordsLeaveTheirPlacesEmptyWithOneLogLineEach) {
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // Writes a sound record without fillings, so that the one key a case changes afterwards is the
    // only damage.
    const auto base = [] { SaveData({0, 0}, {}, {0, 0}).Save("Firework0"); };
    const std::vector<Case> cases = {
        {"a tube group of the wrong kind", [] { SaveManager::SetKey("Firework0TubeGroupIndex", "0"); }},
        {"a tube outside the catalogue",
         [] {
             SaveData({0, 9}, {}, {0, 0}).Save("Firework0");
         }},
        {"a cap outside the catalogue",
         [] {
             SaveData({0, 0}, {}, {3, 0}).Save("Firework0");
         }},
        {"a filling count beyond reason",
         [base] {
             base();
             SaveManager::SetKey("Firework0FillingsNumber", 100000);
         }},
        {"a negative filling count",
         [base] {
             base();
             SaveManager::SetKey("Firework0FillingsNumber", -3);
         }},
        {"a missing filling string",
         [base] {
             // A count of 2 calls for two filling strings, and no record saved in this test has a
             // second one.
             base();
             SaveManager::SetKey("Firework0FillingsNumber", 2);
         }},
        {"an unreadable filling string",
         [] {
             // Only one character differs from the good string, and both indices are valid, so the
             // filling alone must cause the rejection.
             SaveData({0, 0}, {"EF0|EN0|ECx|TC0"}, {0, 0}).Save("Firework0");
         }},
        {"a filling stored as a number", [] { SaveManager::SetKey("Firework0Filling0", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are made good again on each pass, or the damage of one case would leak into
        // the next. Firework1 stays intact to show that a bad record does not stop the ones after
        // it from loading.
        for (const char* key : {"Firework0", "Firework1"}) SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}).Save(key);
        c.write();
        for (auto& place : storage->storagePlaces) place.saveData.reset();
        // The log keeps growing over the cases, so each pass compares against its own starting
        // count.
        const int before = Logged("damaged firework record");
        storage->LoadSavedFireworks();
        StepFrames(3);
        EXPECT_EQ(Logged("damaged firework record") - before, 1);
        EXPECT_TRUE(storage->storagePlaces[0].IsEmpty());
        EXPECT_EQ(Shown(0), nullptr);
        EXPECT_FALSE(storage->storagePlaces[1].IsEmpty());
        EXPECT_NE(Shown(1), nullptr);
        // Models left from this case would make the next one's checks of shown places meaningless;
        // the extra frame lets the destruction finish.
        for (auto& place : storage->storagePlaces)
            if (place.parent->ChildCount() > 0) scene->Destroy(place.parent->GetChild(0).GetGameObject());
        StepFrames(1);
    }
}

TEST_F(StorageTest, TheTestRocketOverwritesPlaceZeroInTheStore) {
    // Each field differs from what the test rocket stores: tube 1 against 0, two fillings against
    // none, cap group -1 against 0. A field left over from the old record would therefore show.
    SaveData({0, 1}, {"EF0|EN0|EC0|TC0", "EF0|EN0|EC0|TC0"}, {-1, 0}).Save("Firework0");
    storage->AddTestRocket();
    const SaveData stored = Reloaded(0);
    EXPECT_EQ(stored.tubeIndex, (IndexPair{0, 0}));
    EXPECT_TRUE(stored.fillings.empty());
    EXPECT_EQ(stored.capIndex, (IndexPair{0, 0}));
}

}  // namespace
}  // namespace LaunchTests
