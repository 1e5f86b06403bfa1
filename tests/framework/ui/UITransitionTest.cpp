/*
 * Checks the default fades and how the manager sequences them. A show activates its object, a hide
 * deactivates it at the end, and both run as processes of the fade player in unscaled time, with
 * the root group not interactable until they are done. Most cases here concern requests that
 * arrive at an awkward moment: while the view is still fading, when it is already active or
 * inactive, from within a completion callback, or just before the view is destroyed. Whatever the
 * case, input has to come back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/FadeGroup.h"

#include "engine/ui/Button.h"
#include "tests/framework/ui/UIManagerFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using namespace UIManagerTests;

class UITransitions : public UIManagerFixture {};

TEST_F(UITransitions, StartBindsTheWindowBackgroundAndShowsTheMainScreen) {
    // Nothing has ticked yet, so Start has not run and the button it adds is still absent.
    EXPECT_EQ(backgroundWindows->GetComponent<Engine::Button>(), nullptr);
    Begin();
    const auto* button = backgroundWindows->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr) << "added where the background had none";
    EXPECT_EQ(button->Transition(), Engine::Button::EnTransition::NONE);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), mainScreen);
    EXPECT_TRUE(UIManager::IsSelectedMainScreen());
    EXPECT_TRUE(Shown(*mainScreen));
    EXPECT_FALSE(backgroundScreen->ActiveSelf()) << "the main screen has no ScreenBackground";
    EXPECT_TRUE(rootGroup->Interactable());
}

TEST_F(UITransitions, StartLeavesEverythingAloneWhenBothSwitchesAreOff) {
    // Both switches have to be set before the first frame, because Start reads them there.
    manager->showMainScreenOnStart = false;
    manager->closeWindowClickingOnBack = false;
    Begin();
    EXPECT_FALSE(UIManager::CurrentScreen());
    EXPECT_FALSE(mainScreen->GetGameObject().ActiveSelf());
    EXPECT_EQ(backgroundWindows->GetComponent<Engine::Button>(), nullptr);
}

TEST_F(UITransitions, AScreenFadesInOverFiveUnscaledFramesAndCallsBackOnTheFifth) {
    Begin();
    // Set after Begin(), so that only the fades under test run with game time stopped.
    scene->SetTimeScale(0.0f);  // game time stands still; fades run in real time
    int calls = 0;
    UIManager::ShowScreen(plainScreen, [&] { ++calls; });
    EXPECT_TRUE(plainScreen->GetGameObject().ActiveSelf()) << "a show activates the object at once";
    EXPECT_FALSE(rootGroup->Interactable()) << "input is off while the fade runs";

    std::vector<float> alphas;
    std::vector<int> callbacks;
    // Sampled after each frame to pin the order: the first step leaves the alpha at 0, and the
    // callback comes in the same frame as alpha 1, not one later.
    for (int frame = 0; frame < 5; ++frame) {
        StepFrames(1, kStep);
        alphas.push_back(Alpha(*plainScreen));
        callbacks.push_back(calls);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(callbacks, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(rootGroup->Interactable());
    EXPECT_FALSE(mainScreen->GetGameObject().ActiveSelf()) << "the screen left faded out and was deactivated";
    EXPECT_TRUE(fader->AnimationProcesses().empty());
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(UITransitions, AScreenLeftWhileItFadesInFinishesItsFadeThenGoesAndTheLastShownStaysUp) {
    // With 0 frames the hide arrives before the fade-in has taken a step; with 2 it arrives at
    // alpha 0.25.
    for (const int framesBetween : {0, 2}) {
        SCOPED_TRACE(testing::Message() << framesBetween << " frames between the two shows");
        Begin();
        bool plainDone = false;
        UIManager::ShowScreen(plainScreen, [&] { plainDone = true; });
        StepFrames(framesBetween, kStep);
        UIManager::ShowScreen(blueScreen);  // asks plainScreen to hide in mid-fade
        const auto* plainGroup = plainScreen->GetGameObject().GetComponent<Engine::FadeGroup>();
        ASSERT_NE(plainGroup, nullptr);
        EXPECT_FALSE(plainGroup->BlocksRaycasts()) << "the pointer goes through to the screen shown last";
        Settle();
        EXPECT_TRUE(plainDone) << "the running fade-in finished as it started";
        // The hide waits for the fade-in to end, and the two fades in a row can outlast the eight
        // frames of one Settle.
        Settle();
        EXPECT_FALSE(plainScreen->GetGameObject().ActiveSelf()) << "then the screen no longer current went";
        EXPECT_TRUE(Shown(*blueScreen));
        EXPECT_EQ(UIManager::CurrentScreen().Get(), blueScreen);

        UIManager::ShowScreen(plainScreen);
        Settle();
        EXPECT_TRUE(Shown(*plainScreen));
        EXPECT_TRUE(plainGroup->BlocksRaycasts()) << "shown again, it takes the pointer again";
        EXPECT_FALSE(blueScreen->GetGameObject().ActiveSelf());
        // Back to the main screen, so the second pass starts from the same state; Start has run by
        // then, and Begin() only steps frames.
        UIManager::ShowScreen(mainScreen);
        Settle();
        Settle();
    }
}

TEST_F(UITransitions, AShowForAnObjectAlreadyActiveIsDroppedWithItsCallback) {
    Begin();
    plainScreen->GetGameObject().SetActive(true);  // left switched on by the scene
    bool called = false;
    // Only the fade and its callback are dropped. The manager still changes the current screen and
    // hides the one before it.
    UIManager::ShowScreen(plainScreen, [&] { called = true; });
    Settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), plainScreen) << "it is still the current screen";
    EXPECT_FALSE(mainScreen->GetGameObject().ActiveSelf());
}

TEST_F(UITransitions, HidingAnInactiveViewRunsAnInvisibleFadeThatBlocksInput) {
    Begin();
    UIManager::ShowWindow(windowA);
    Settle();
    // The hide goes through a full fade even though nothing is visible, so input is off for its
    // 0.2 s. An override animation completes at once in the same situation.
    UIManager::HideNotification();  // the notification is not up
    EXPECT_FALSE(notification->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rootGroup->Interactable());

    // With input on, this tap would close windowA, as the same tap does below.
    TestSupport::Tap(*scene, kBackgroundPoint);
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1) << "the background tap came while input was off";
    StepFrames(5, kStep);
    EXPECT_FALSE(notification->GetGameObject().ActiveSelf());
    EXPECT_TRUE(rootGroup->Interactable());
    TestSupport::Tap(*scene, kBackgroundPoint);
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
}

TEST_F(UITransitions, ACallbackCanStartTheNextFadeOfTheSameObjectInTheSamePass) {
    Begin();
    // Hiding the screen that has just appeared, from its own show callback.
    UIManager::ShowScreen(plainScreen, [] { UIManager::ShowScreen(UIManager::Instance().mainScreen); });
    // The fifth step ends the fade-in and runs the callback, which starts two new fades while the
    // player is still working through its processes. Both take their first step in that same pass,
    // so they read their starting values: 1.0 for the screen going out, 0.0 for the one coming in.
    StepFrames(5, kStep);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), mainScreen);
    EXPECT_EQ(Alpha(*plainScreen), 1.0f) << "its fade-out took its first step in the same frame";
    EXPECT_EQ(Alpha(*mainScreen), 0.0f);
    Settle();
    EXPECT_FALSE(plainScreen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(*mainScreen));
    EXPECT_TRUE(rootGroup->Interactable());
}

TEST_F(UITransitions, AFadeOfADestroyedViewGivesInputBack) {
    Begin();
    UIManager::ShowScreen(plainScreen);
    StepFrames(1, kStep);
    // Destroyed one step into its fade-in, so the fade cannot reach its normal end; the player has
    // to drop the process and still restore input.
    scene->Destroy(plainScreen->GetGameObject());
    Settle();
    EXPECT_TRUE(fader->AnimationProcesses().empty());
    EXPECT_TRUE(rootGroup->Interactable());
    // CurrentScreen() returns a handle that tests false once its target is gone, so it should be
    // checked before Get() is used.
    EXPECT_FALSE(UIManager::CurrentScreen()) << "a destroyed screen reads as none";
}

}  // namespace
