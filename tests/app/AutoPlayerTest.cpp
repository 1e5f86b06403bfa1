#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "tests/content/GameSceneFixture.h"

namespace {

class AutoPlayerTest : public TestSupport::GameSceneFixture {
protected:
    // Plays until the stage of that name begins or the time runs out; false on timeout.
    bool PlayUntil(App::AutoPlayer& player, std::string_view stage, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            player.BeforeTick(*scene);
            scene->Tick(kFrame);
            if (stages->GetCurrentStageName() == stage) return true;
        }
        return false;
    }
};

TEST_F(AutoPlayerTest, PicksATubeAndStartsCraftingThroughThePointerAlone) {
    App::AutoPlayer player(7);
    ASSERT_TRUE(PlayUntil(player, "StageSelectTube", 10.0f)) << player.LastAction();
    ASSERT_TRUE(PlayUntil(player, "StageFilling", 20.0f)) << player.LastAction();
    EXPECT_TRUE(stages->CraftingData);
}

}  // namespace

namespace {

TEST_F(AutoPlayerTest, CraftsAndLaunchesFireworksRoundAfterRound) {
    App::AutoPlayer player(11);
    int backAtTheMenu = 0;
    bool wasAtMenu = true;
    for (int frame = 0; frame < 60 * 240 && backAtTheMenu < 2; ++frame) {
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
        const bool atMenu = stages->GetCurrentStageName() == "StageStartScreen";
        if (atMenu && !wasAtMenu) ++backAtTheMenu;
        wasAtMenu = atMenu;
    }
    EXPECT_EQ(backAtTheMenu, 2) << player.LastAction();
    EXPECT_GE(player.Launches(), 2);
}

}  // namespace
