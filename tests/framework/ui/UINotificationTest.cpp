/*
 * Checks the notification's content, its timer and its place among the other views.
 * ShowNotification fills in the text and icons, fades the view in and starts a one-second timer in
 * game time, whose end starts the hide; the fades themselves run in real time. Starting a second
 * notification stops the first timer, and stopping it also triggers its hide, so the outcome
 * depends on whether the view is fully up or still fading in.
 */
#include <gtest/gtest.h>

#include "tests/framework/ui/UIManagerFixture.h"

namespace {

using namespace UIManagerTests;

class UINotification : public UIManagerFixture {
protected:
    bool IconsShow(const Engine::Sprite* sprite) const {
        for (const Engine::Image* icon : icons)
            if (!icon->GetGameObject().ActiveSelf() || icon->sprite != sprite) return false;
        return true;
    }
    // Stricter than the negation of IconsShow: each icon must be inactive and must also have lost
    // its sprite.
    bool IconsHidden() const {
        for (const Engine::Image* icon : icons)
            if (icon->GetGameObject().ActiveSelf() || icon->sprite != nullptr) return false;
        return true;
    }
    const Engine::GameObject& View() const { return notification->GetGameObject(); }
};

TEST_F(UINotification, SetContentShowsTheIconOnEveryImageOrHidesThemAll) {
    // Runs without Begin(), on an inactive notification; the icons' ActiveSelf reports their own
    // flag whatever the state of their parent.
    notification->SetContent("Saved", &kIcon);
    EXPECT_EQ(label->text, "Saved");
    EXPECT_TRUE(IconsShow(&kIcon));
    notification->SetContent("No icon", nullptr);
    EXPECT_EQ(label->text, "No icon");
    EXPECT_TRUE(IconsHidden()) << "hidden, with their sprites cleared";

    notification->textView = nullptr;  // a notification without a text line still sets its icons
    notification->SetContent("Ignored", &kIcon);
    EXPECT_EQ(label->text, "No icon");
    EXPECT_TRUE(IconsShow(&kIcon));
}

TEST_F(UINotification, ANotificationHidesAfterItsTimeInGameTime) {
    Begin();
    // Half speed: its second of game time takes two of real time.
    scene->SetTimeScale(0.5f);
    UIManager::ShowNotification("Hello", &kIcon);
    EXPECT_EQ(label->text, "Hello");
    EXPECT_TRUE(IconsShow(&kIcon));
    StepFrames(39, kStep);  // 1.95 s real, 0.975 s game
    EXPECT_TRUE(Shown(View()));
    EXPECT_TRUE(rootGroup->Interactable());
    StepFrames(1, kStep);  // 1.0 s of game time: the timer ends and the hide begins
    EXPECT_FALSE(rootGroup->Interactable());
    StepFrames(5, kStep);  // the fade itself runs in real time
    EXPECT_FALSE(View().ActiveSelf());
    EXPECT_TRUE(rootGroup->Interactable());

    // A paused game keeps it up.
    scene->SetTimeScale(0.0f);
    UIManager::ShowNotification("Paused", nullptr);
    // Three seconds of real time but none of game time: the fade-in completes while the timer does
    // not advance.
    StepFrames(60, kStep);
    EXPECT_TRUE(Shown(View()));
}

TEST_F(UINotification, ASecondNotificationWhileTheFirstIsUpIsHiddenAtOnceByTheStoppedTimer) {
    Begin();
    UIManager::ShowNotification("First", &kIcon);
    // Eight frames take 0.4 s, so the view is fully up and the first timer still has 0.6 s to run.
    Settle();
    ASSERT_TRUE(Shown(View()));
    UIManager::ShowNotification("Second", nullptr);
    EXPECT_EQ(label->text, "Second");
    EXPECT_TRUE(IconsHidden());
    EXPECT_FALSE(rootGroup->Interactable()) << "the killed timer's hide has begun";
    StepFrames(5, kStep);
    EXPECT_FALSE(View().ActiveSelf());
}

TEST_F(UINotification, ASecondNotificationDuringTheFadeInStaysForItsOwnTime) {
    Begin();
    UIManager::ShowNotification("First", nullptr);
    StepFrames(2, kStep);
    UIManager::ShowNotification("Second", nullptr);  // the running fade-in absorbs the killed timer's hide
    // The second show came 0.1 s after the first, so this is 1.0 s after the first, when the first
    // timer would have ended had it still been running.
    StepFrames(18, kStep);                           // 0.9 s after the second
    EXPECT_TRUE(Shown(View()));
    EXPECT_EQ(label->text, "Second");
    // The second timer ends 20 frames after its show and the fade takes five more, 25 in all; this
    // makes 26.
    StepFrames(8, kStep);  // 1.3 s
    EXPECT_FALSE(View().ActiveSelf());
}

TEST_F(UINotification, NothingHappensWithNotificationsOffOrWithoutAView) {
    Begin();
    // A marker text, to show that a refused notification leaves the content untouched as well as
    // the view hidden.
    label->text = "before";
    manager->enableNotification = false;
    UIManager::ShowNotification("Hello", &kIcon);
    Settle();
    EXPECT_FALSE(View().ActiveSelf());
    EXPECT_EQ(label->text, "before");

    manager->enableNotification = true;
    // Only the manager's pointer is cleared; View() goes through the fixture's own and still
    // reaches the object.
    manager->notification = nullptr;
    UIManager::ShowNotification("Hello", &kIcon);
    UIManager::HideNotification();
    Settle();
    EXPECT_FALSE(View().ActiveSelf());
    EXPECT_EQ(label->text, "before");
}

TEST_F(UINotification, BackToMainScreenHidesTheNotification) {
    Begin();
    UIManager::ShowScreen(plainScreen);
    UIManager::ShowNotification("Hello", nullptr);
    Settle();
    UIManager::ShowWindow(windowA);
    Settle();
    bool shown = false;
    UIManager::BackToMainScreen([&] { shown = true; });
    Settle();
    EXPECT_FALSE(View().ActiveSelf());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Shown(*mainScreen));
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1) << "open windows stay open";
    EXPECT_TRUE(Shown(*windowA));
}

}  // namespace
