// What the player earns is in the store with the deed that earns it: the
// coins still flying into the header when the game closes are not lost, and
// a launch pays and stores once however its finish buttons are tapped, or at
// the next start when the game was closed on its finish screen.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentAssets.h"
#include "engine/assets/ObjectTemplate.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using Fireworks::SaveData;
using Fireworks::StageStorageScreen;

constexpr int kStart = 200;  // a new player's money
constexpr int kPlaces = 9;

class EarningsKeptTest : public TestSupport::GameSceneFixture {
protected:
    EarningsKeptTest() : GameSceneFixture(true) {}

    int Money() const { return Tamber::Currency::CurrencyManager::Money()->CurrentValue(); }
    // The shelves as stored: which places hold a record.
    static std::vector<bool> Shelved() {
        std::vector<bool> held;
        for (int i = 0; i < kPlaces; ++i) held.push_back(!SaveData(StageStorageScreen::SaveKey(i)).IsEmpty());
        return held;
    }
    static std::vector<bool> Held(std::initializer_list<int> places) {
        std::vector<bool> held(kPlaces, false);
        for (int place : places) held[static_cast<std::size_t>(place)] = true;
        return held;
    }
    // Taps a button twice in a row, the second time while the first one's stage change is under way.
    void TapTwice(const std::string& button) {
        Tap(button);
        StepFrames(3);
        ASSERT_EQ(FrontScreen(), "FinishLaunchScreen") << "still up for the second tap";
        Tap(button);
    }
};

TEST_F(EarningsKeptTest, ASaleClosedInMidFlightKeepsItsPriceAndItsEmptiedShelf) {
    SaveData({0, 1}, {"EF0|EN0|EC0|TC0"}, {0, 0}).Save(StageStorageScreen::SaveKey(0));
    SaveData({0, 0}, {"EF1|EN0|EC1|TC1"}, {0, 0}).Save(StageStorageScreen::SaveKey(3));
    Restart();
    Wait();
    Tap("ButtonStorage");
    Wait();
    auto* storage = scene->FindFirstObjectOfType<StageStorageScreen>();
    Engine::GameObject& shelf = storage->storagePlaces[3].shelfView->GetGameObject();
    ASSERT_TRUE(TestSupport::TapButton(*scene, *shelf.GetComponent<Engine::Button>()));
    StepSeconds(0.5f);
    for (auto* button : shelf.GetComponentsInChildren<Engine::Button>(true))
        if (button->GetGameObject().Name() == "ButtonSell") {
            ASSERT_TRUE(TestSupport::TapButton(*scene, *button));
        }
    StepFrames(5);
    EXPECT_EQ(Money(), kStart) << "the coins are still on their way";
    Restart();  // the player closes the game now
    EXPECT_EQ(Money(), kStart + StageStorageScreen::kSellPrice);
    EXPECT_EQ(Shelved(), Held({0}));
}

struct FinishCase {
    const char* name;
    bool multiply;       // X3 first
    const char* button;  // how the finish screen is left, tapped twice
    int reward;
};

void PrintTo(const FinishCase& _case, std::ostream* _out) { *_out << _case.name; }

class FinishPaysOnce : public EarningsKeptTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishPaysOnce, AndStoresOnceAndKeepsBothThroughAQuitInMidFlight) {
    const FinishCase& c = GetParam();
    Wait();
    CraftAndFly();
    if (c.multiply) Tap("ButtonAd");
    TapTwice(c.button);
    StepFrames(10);
    Restart();  // the player closes the game with the coins in the air
    EXPECT_EQ(Money(), kStart + c.reward);
    EXPECT_EQ(Shelved(), Held({0})) << "one record, on the first free shelf";
}

INSTANTIATE_TEST_SUITE_P(Finishes, FinishPaysOnce,
                         ::testing::Values(FinishCase{"Menu", false, "ButtonMenu", 100},
                                           FinishCase{"MenuAfterX3", true, "ButtonMenu", 300},
                                           FinishCase{"Restart", false, "ButtonRestart", 100}),
                         [](const ::testing::TestParamInfo<FinishCase>& _case) {
                             return std::string(_case.param.name);
                         });

class ClosedOnTheFinish : public EarningsKeptTest, public ::testing::WithParamInterface<bool> {};

// A phone closes the game while the reward is on screen: the next start pays it and shelves the firework.
TEST_P(ClosedOnTheFinish, IsSettledOnceAtTheNextStart) {
    const bool multiply = GetParam();
    const int reward = multiply ? 300 : 100;
    Wait();
    CraftAndFly();
    if (multiply) Tap("ButtonAd");
    StepFrames(2);
    EXPECT_EQ(Money(), kStart) << "paid on leaving, as before";
    Restart();
    StepFrames(1);  // the shelves load in the first frame
    EXPECT_EQ(Money(), kStart + reward);
    EXPECT_EQ(Shelved(), Held({0}));
    Restart();
    StepFrames(1);
    EXPECT_EQ(Money(), kStart + reward) << "settled once";
    EXPECT_EQ(Shelved(), Held({0}));
}

INSTANTIATE_TEST_SUITE_P(Finishes, ClosedOnTheFinish, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& _case) {
                             return std::string(_case.param ? "AfterX3" : "Plain");
                         });

// A damaged pending finish costs only itself: a readable record is still shelved, nothing is paid twice.
TEST_F(EarningsKeptTest, ADamagedPendingFinishIsDroppedOnce) {
    SaveData({0, 1}, {"EF0|EN0|EC0|TC0"}, {0, 0}).Save("FinishPending");
    Tamber::Save::SaveManager::SetKey("FinishPendingReward", std::string("a lot"));
    Restart();
    StepFrames(1);
    const int settled = Money();
    EXPECT_LT(settled, kStart + 100) << "no reward read from damage (an order the record fills may pay)";
    EXPECT_EQ(Shelved(), Held({0}));
    Restart();
    StepFrames(1);
    EXPECT_EQ(Money(), settled);
    EXPECT_EQ(Shelved(), Held({0}));
    EXPECT_FALSE(Tamber::Save::SaveManager::HasKey("FinishPendingReward"));
}

TEST_F(EarningsKeptTest, TheAdRewardIsKeptThroughAQuitInMidFlight) {
    Wait();
    Tap("ButtonMoneyForAd");
    StepFrames(5);
    Restart();
    EXPECT_EQ(Money(), kStart + 100);
}

}  // namespace
