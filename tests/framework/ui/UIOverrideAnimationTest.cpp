/*
 * Checks views animated by their own Animator in place of the default fade. The manager's show and
 * hide calls trigger the matching clip, scale its speed to the transition time and turn input off
 * until the clip's "AnimationComplete" event arrives. That event finishes the transition: it runs
 * the callback after a show and deactivates the object after a hide. IsShow() changes at the
 * request and does not wait for the clip.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/framework/ui/UIManagerFixture.h"

namespace {

using namespace UIManagerTests;

class UIOverride : public UIManagerFixture {
protected:
    static float Speed(const Engine::Component& view) {
        return view.GetGameObject().GetComponent<Engine::Animator>()->GetFloat("speed");
    }
    static std::string State(const Engine::Component& view) {
        return std::string(view.GetGameObject().GetComponent<Engine::Animator>()->GetCurrentStateInfo().name);
    }
};

// The clips last one second, so a speed of 1 / time fits them to the transition: 1 / 0.2 = 5 plays
// a clip in 0.2 s.
TEST_F(UIOverride, TheAnimatorGetsSpeedOneOverTheTransitionTime) {
    struct Case {
        float time;
        float speed;
    };
    for (const Case& c : {Case{0.2f, 5.0f}, Case{0.5f, 2.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.time);
        manager->timeAnimationWindow = c.time;
        UIOverrideAnimation& animation = Animate(*windowA);
        UIManager::ShowWindow(windowA);
        EXPECT_FLOAT_EQ(Speed(*windowA), c.speed);
        EXPECT_TRUE(animation.IsShow());
        UIManager::HideAllWindows();
        EXPECT_FALSE(animation.IsShow());
        // Fresh components for the next case.
        scene->Destroy(animation);
        scene->Destroy(*windowA->GetGameObject().GetComponent<Engine::Animator>());
        // Destruction takes effect in this frame. Without it the next Animate would add a second
        // Animator beside the old one, and Speed could read the wrong one.
        StepFrames(1, kStep);
    }
}

TEST_F(UIOverride, AShowEndsWithTheClipsAnimationCompleteEvent) {
    UIOverrideAnimation& animation = Animate(*windowA);
    Begin();
    int calls = 0;
    UIManager::ShowWindow(windowA, [&] { ++calls; });
    EXPECT_TRUE(windowA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rootGroup->Interactable());
    EXPECT_EQ(windowA->GetGameObject().GetComponent<Engine::FadeGroup>(), nullptr) << "no default fade";
    // At 0.2 s per transition the clip advances a quarter per frame, so three frames cannot reach
    // the event at its end.
    StepFrames(3, kStep);
    EXPECT_EQ(State(*windowA), "Show");
    EXPECT_EQ(calls, 0);
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(rootGroup->Interactable());
    EXPECT_TRUE(animation.IsShow());
    EXPECT_TRUE(windowA->GetGameObject().ActiveSelf());
    // Further frames in the "Show" state must not deliver the completion a second time.
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(UIOverride, AHideNeverCallsTheCallbackOfThePrecedingShow) {
    UIOverrideAnimation& animation = Animate(*plainScreen);
    Begin();
    bool called = false;
    UIManager::ShowScreen(plainScreen, [&] { called = true; });
    StepFrames(2, kStep);
    // Unlike the default fade, which finishes a running show and calls its callback, the hide
    // takes over from the show here and the callback is dropped.
    UIManager::ShowScreen(blueScreen);  // hides plainScreen before its show clip ended
    EXPECT_FALSE(animation.IsShow());
    Settle();
    EXPECT_EQ(State(*plainScreen), "Hide");
    EXPECT_FALSE(called);
    EXPECT_FALSE(plainScreen->GetGameObject().ActiveSelf()) << "the hide clip's end deactivates the view";
    EXPECT_TRUE(rootGroup->Interactable());
    EXPECT_TRUE(Shown(*blueScreen));
}

TEST_F(UIOverride, AViewHiddenWhileInactiveCompletesAtOnce) {
    // An override-animated notification: BackToMainScreen hides it every time, up or not.
    UIOverrideAnimation& animation = Animate(*notification);
    Begin();
    ASSERT_TRUE(rootGroup->Interactable());
    // The notification is inactive, so no clip can play and no completion event would come;
    // waiting for one would leave the root group's input off.
    UIManager::HideNotification();
    EXPECT_TRUE(rootGroup->Interactable()) << "input is not left disabled";
    EXPECT_FALSE(animation.IsShow());
    EXPECT_FALSE(notification->GetGameObject().ActiveSelf());

    UIManager::ShowNotification("Hello", nullptr);
    EXPECT_TRUE(animation.IsShow());
    EXPECT_FALSE(rootGroup->Interactable());
    // 0.4 s covers the show clip but not the notification's one-second timer, so the view is still
    // up.
    Settle();
    EXPECT_TRUE(notification->GetGameObject().ActiveSelf());
    EXPECT_TRUE(rootGroup->Interactable());
    EXPECT_EQ(State(*notification), "Show");
}

TEST_F(UIOverride, ClosingAWindowReplaysTheShowOfTheAnimatedWindowBelow) {
    UIOverrideAnimation& animation = Animate(*windowA);
    Begin();
    UIManager::ShowWindow(windowA);
    Settle();
    // Opening windowB hides windowA but leaves it on the window stack, which is how HideWindow
    // finds it again.
    UIManager::ShowWindow(windowB);
    Settle();
    EXPECT_FALSE(windowA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(animation.IsShow());
    UIManager::HideWindow();
    EXPECT_TRUE(windowA->GetGameObject().ActiveSelf());
    EXPECT_TRUE(animation.IsShow());
    Settle();
    EXPECT_EQ(State(*windowA), "Show");
    EXPECT_TRUE(rootGroup->Interactable());
}

}  // namespace
