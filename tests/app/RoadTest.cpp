// The whole road of one firework through the pointer: the scripted player
// crafts it, then the test launches it and takes the reward as a player would.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "game/data/BookOfDiscoveries.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/SaveData.h"
#include "game/menus/OrderBoard.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/StageLaunch.h"
#include "tests/content/GameSceneFixture.h"

namespace {

class RoadTest : public TestSupport::GameSceneFixture {
protected:
    RoadTest() : GameSceneFixture(true) {}

    std::size_t Bursts() const { return scene->FindObjectsOfType<Fireworks::ExplosionSetter>().size(); }
};

TEST_F(RoadTest, CraftedLaunchedRewardedAndShelved) {
    App::AutoPlayer player(31);
    for (int frame = 0; frame < 60 * 120 && FrontScreen() != "LaunchScreen"; ++frame) {
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
    }
    ASSERT_EQ(FrontScreen(), "LaunchScreen") << player.LastAction();
    Wait();
    auto* stage = scene->FindFirstObjectOfType<Fireworks::StageLaunch>();
    ASSERT_TRUE(stage && stage->Firework());
    const Fireworks::SaveData crafted = *stage->Firework();
    ASSERT_FALSE(crafted.fillings.empty());
    auto* rocket = scene->FindFirstObjectOfType<Fireworks::FireworkCraftingData>();
    ASSERT_NE(rocket, nullptr);
    const std::vector<Fireworks::FillingData> fillings = rocket->GetAllFillingData();
    ASSERT_EQ(fillings.size(), crafted.fillings.size());
    const int moneyBefore = Tamber::Currency::CurrencyManager::Money()->CurrentValue();
    // An order on the board that this firework fills pays on top of the reward.
    auto* board = scene->Find("Canvas")->GetComponentInChildren<Fireworks::OrderBoard>(true);
    ASSERT_NE(board, nullptr);
    // So does each combination the book has not seen.
    auto* book = scene->Find("Canvas")->GetComponentInChildren<Fireworks::BookOfDiscoveries>(true);
    ASSERT_NE(book, nullptr);
    const int bonus = board->BonusFor(crafted) + Fireworks::BookOfDiscoveries::BonusFor(book->NewIn(crafted).size());
    EXPECT_GT(book->NewIn(crafted).size(), 0u) << "a new player's first firework is a discovery";

    scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>()->isDebug = true;
    Engine::ScopedLogCapture log;
    Tap("ButtonLaunch");
    // A burst plays a variant of its group ("Explosion0", ...).
    auto played = [&log](const std::string& key) {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&key](const std::string& line) { return line.rfind("Play " + key, 0) == 0; });
    };
    EXPECT_EQ(played("RocketFly"), 1);
    // The bursts come 2.3 s after the press and then every 2 s; each copy of
    // a filling is its own break with its own sound, a moment after it is seen.
    StepSeconds(2.2f);
    EXPECT_EQ(played("Explosion"), 0);
    EXPECT_EQ(Bursts(), 0u);
    long copies = 0;
    for (const Fireworks::FillingData& filling : fillings)
        copies += filling.useExplosionNumber ? std::max(filling.explosionNumber, 0) : 1;
    StepSeconds(0.1f + 2.0f * static_cast<float>(fillings.size() - 1) + 2.0f);
    EXPECT_EQ(played("Explosion"), copies) << "the launch camera is near enough to hear them bright";
    // The finish comes once the last spark has died, not on a fixed clock.
    for (int frame = 0; frame < 60 * 15 && FrontScreen() != "FinishLaunchScreen"; ++frame) scene->Tick(kFrame);
    EXPECT_EQ(Bursts(), 0u) << "every spark is gone before the reward";
    ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    Wait();
    ASSERT_NE(scene->Find("RewardText"), nullptr);
    auto* amount = scene->Find("RewardText")->GetComponentInChildren<Engine::Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, "100");
    Tap("ButtonAd");
    StepSeconds(1.0f);
    EXPECT_EQ(amount->text, "300");
    Tap("ButtonMenu");
    StepSeconds(0.5f);
    EXPECT_NE(scene->Find("Coin"), nullptr) << "the reward flies into the header";
    StepSeconds(4.0f);
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_EQ(Tamber::Currency::CurrencyManager::Money()->CurrentValue(), moneyBefore + 300 + bonus);

    // On the first free shelf, as crafted, and still there after a restart.
    Restart();
    Fireworks::SaveData shelved(Fireworks::StageStorageScreen::SaveKey(0));
    EXPECT_EQ(shelved.tubeIndex.group, crafted.tubeIndex.group);
    EXPECT_EQ(shelved.tubeIndex.item, crafted.tubeIndex.item);
    EXPECT_EQ(shelved.fillings, crafted.fillings);
    EXPECT_EQ(shelved.capIndex.group, crafted.capIndex.group);
    EXPECT_EQ(Tamber::Currency::CurrencyManager::Money()->CurrentValue(), moneyBefore + 300 + bonus);
}

}  // namespace
