/*
 * Lets the scripted player run the real game scene, one BeforeTick and one Tick per frame, and
 * watches which stage comes up. The player acts before the tick so that the scene handles its
 * input in that same frame. Waiting is bounded by a frame count, so a stuck player ends in a
 * failure that prints its last action.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "tests/content/GameSceneFixture.h"
#include "tests/support/FakeClipRecorder.h"

namespace {

class AutoPlayerTest : public TestSupport::GameSceneFixture {
protected:
    // Plays until the stage of that name begins or the time runs out; false on timeout.
    bool PlayUntil(App::AutoPlayer& player, std::string_view stage, float seconds) {
        // Sixty frames are counted per second, so 10 seconds allow 600 ticks.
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
    // Starts true so that the opening menu does not count; only a change from another stage back
    // to the menu does.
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

namespace {

TEST_F(AutoPlayerTest, WhenAskedSavesAClipOfTheLaunchAndLeavesOnlyOnceItIsWritten) {
    TestSupport::FakeClipRecorder::Log log;
    auto owned = std::make_unique<TestSupport::FakeClipRecorder>(log);
    // Taken before ownership moves to the platform; the object stays where it is, so the test can
    // still end the save by hand.
    TestSupport::FakeClipRecorder& recorder = *owned;
    scene->GetPlatform().SetClipRecorder(std::move(owned));
    App::AutoPlayer player(7);
    player.saveClips = true;
    ASSERT_TRUE(PlayUntil(player, "StageLaunch", 120.0f)) << player.LastAction();
    for (int frame = 0; frame < 60 * 30 && log.saves == 0; ++frame) {
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
    }
    ASSERT_EQ(log.saves, 1) << player.LastAction();
    // The save never ends: the player stays on the finish screen.
    EXPECT_FALSE(PlayUntil(player, "StageStartScreen", 10.0f)) << player.LastAction();
    EXPECT_EQ(FrontScreen(), "FinishLaunchScreen");
    // Reporting the save as done is what frees the player to leave.
    recorder.Finish({.state = Engine::ClipSave::EnState::SAVED, .path = "/tmp/x.webp"});
    EXPECT_TRUE(PlayUntil(player, "StageStartScreen", 10.0f)) << player.LastAction();
    EXPECT_EQ(log.saves, 1) << "one clip per launch";
}

}  // namespace
