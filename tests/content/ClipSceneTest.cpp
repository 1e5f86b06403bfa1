// "Save clip" on the finish screen, played through the pointer with a recorder
// the test steers: the launch is what gets recorded, the button follows the
// save to its end, and a failure says so and can be tried again.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/stages/FinishLaunchScreen.h"
#include "tests/content/GameSceneFixture.h"
#include "tests/support/FakeClipRecorder.h"

namespace {

using State = Engine::ClipSave::EnState;

class ClipSceneTest : public TestSupport::GameSceneFixture {
protected:
    void UseRecorder(std::string unavailable = "") {
        auto owned = std::make_unique<TestSupport::FakeClipRecorder>(log, std::move(unavailable));
        recorder = owned.get();
        scene->GetPlatform().SetClipRecorder(std::move(owned));
        Wait();  // the start screen comes up first
    }
    Fireworks::FinishLaunchScreen& Finish() {
        return *scene->Find("FinishLaunchScreen")->GetComponent<Fireworks::FinishLaunchScreen>();
    }
    std::string Caption() { return Finish().clipView->text; }
    // The line above the ways on: the path, or what went wrong; "" when hidden.
    std::string Line() {
        const Engine::Text& line = *Finish().clipPathView;
        return line.GetGameObject().ActiveInHierarchy() ? line.text : "";
    }
    bool Tappable() { return ButtonOn("ButtonClip").IsInteractable(); }

    TestSupport::FakeClipRecorder::Log log;
    TestSupport::FakeClipRecorder* recorder = nullptr;
};

TEST_F(ClipSceneTest, TheFlightIsRecordedAndTheSaveIsFollowedToItsPath) {
    UseRecorder();
    TestSupport::FinishCraftingOnCrimson(*scene, *stages);
    Wait();
    ASSERT_EQ(FrontScreen(), "LaunchScreen");
    EXPECT_EQ(log.starts, 0) << "nothing is recorded before lift-off";
    Tap("ButtonLaunch");
    StepSeconds(1.0f);
    EXPECT_TRUE(log.recording);
    StepSeconds(14.0f);
    ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    EXPECT_FALSE(log.recording) << "the finish screen stops the recording";
    EXPECT_EQ(Caption(), "Save clip");
    EXPECT_EQ(Line(), "");

    Tap("ButtonClip");
    EXPECT_EQ(log.saves, 1);
    EXPECT_EQ(Caption(), "Saving 25%");
    EXPECT_FALSE(Tappable()) << "one save at a time";
    recorder->Finish({.state = State::WORKING, .progress = 0.6f});
    StepFrames(1);
    EXPECT_EQ(Caption(), "Saving 60%");
    recorder->Finish({.state = State::SAVED, .progress = 1.0f, .path = "/home/ann/Pictures/fireworks-1.webp"});
    StepFrames(1);
    EXPECT_EQ(Caption(), "Clip saved");
    EXPECT_EQ(Line(), "Saved to /home/ann/Pictures/\nfireworks-1.webp");
    EXPECT_FALSE(Tappable()) << "the clip is saved once";

    // The same firework again is a new flight, a new recording and a fresh button.
    Tap("ButtonRestart");
    Wait();
    Tap("ButtonLaunch");
    StepSeconds(15.0f);
    ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    EXPECT_EQ(log.starts, 2);
    EXPECT_EQ(log.stops, 2);
    EXPECT_EQ(Caption(), "Save clip");
    EXPECT_EQ(Line(), "");
    EXPECT_TRUE(Tappable());
}

TEST_F(ClipSceneTest, AFailedSaveSaysWhyAndCanBeTriedAgain) {
    UseRecorder();
    CraftAndFly();
    Tap("ButtonClip");
    recorder->Finish({.state = State::FAILED, .message = "cannot write into /media/full: No space left on device"});
    StepFrames(1);
    EXPECT_EQ(Caption(), "Try again");
    EXPECT_EQ(Line(), "Clip not saved: cannot write into /media/full: No space left on device");
    ASSERT_TRUE(Tappable());
    Tap("ButtonClip");
    EXPECT_EQ(log.saves, 2);
    EXPECT_EQ(Caption(), "Saving 25%");
    EXPECT_EQ(Line(), "") << "the old failure goes with the new try";
}

TEST_F(ClipSceneTest, WithoutClipsTheButtonSaysSoAndDoesNothing) {
    UseRecorder("Clips are not available in this browser");
    CraftAndFly();
    EXPECT_EQ(Caption(), "No clips");
    EXPECT_EQ(Line(), "Clips are not available in this browser");
    EXPECT_FALSE(Tappable());
    EXPECT_TRUE(TestSupport::TapButton(*scene, ButtonOn("ButtonClip")));
    EXPECT_EQ(log.saves, 0);
}

}  // namespace
