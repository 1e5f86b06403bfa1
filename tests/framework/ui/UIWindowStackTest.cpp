/*
 * Exercises UIManager's window stack: pushing, closing by button, background tap or code, and the
 * guard that lets one window close per moment of game time. Most checks compare the stack count
 * right after a call, since it changes at once, and look at visibility only after Settle, when the
 * fades are over. CloseInUpdate supplies a close from code that can fall in the same frame as a
 * pointer click.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "tests/framework/ui/UIManagerFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using namespace UIManagerTests;
using TestSupport::ScreenCenter;
using TestSupport::TapButton;

// Closes the top window from code in its Update, after the frame's pointer events.
class CloseInUpdate : public Engine::Component {
public:
    // Update clears this before it closes, so one arming gives a single HideWindow call although
    // Update runs every frame.
    bool armed = false;
    void Update() override {
        if (!armed) return;
        armed = false;
        UIManager::HideWindow();
    }
};

class UIWindowStack : public UIManagerFixture {
protected:
    void Open(UIViewData* window) {
        UIManager::ShowWindow(window);
        // Besides ending the fade, this moves game time on, so a HideWindow right after Open is
        // not refused by the guard.
        Settle();
    }
};

TEST_F(UIWindowStack, AWindowPushedTwiceIsClosedBackInOrder) {
    Begin();
    Open(windowA);
    Open(windowB);
    Open(windowA);  // deeper in the stack: pushed again
    // The stack holds entries, not distinct windows: A, B, A counts as 3 with two window objects.
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 3);
    EXPECT_TRUE(Shown(*windowA));
    EXPECT_FALSE(windowB->GetGameObject().ActiveSelf()) << "covered windows are hidden";
    EXPECT_TRUE(Shown(*backgroundWindows));

    ASSERT_TRUE(TapButton(*scene, *closeA));
    Settle();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 2);
    EXPECT_TRUE(Shown(*windowB));
    EXPECT_FALSE(windowA->GetGameObject().ActiveSelf());

    ASSERT_TRUE(TapButton(*scene, *closeB));
    Settle();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    // The first push of windowA is still on the stack, so the window that was closed first comes
    // back.
    EXPECT_TRUE(Shown(*windowA));
    EXPECT_FALSE(windowB->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(*backgroundWindows)) << "the background stays while windows remain";

    ASSERT_TRUE(TapButton(*scene, *closeA));
    Settle();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
    EXPECT_FALSE(windowA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(backgroundWindows->ActiveSelf()) << "the last close fades the background out";
    EXPECT_TRUE(Shown(*mainScreen)) << "windows never touch the screen";
}

TEST_F(UIWindowStack, ShowingTheTopWindowAgainChangesNothing) {
    Begin();
    Open(windowA);
    bool called = false;
    UIManager::ShowWindow(windowA, [&] { called = true; });
    // A null window is ignored in the same way as the window already on top.
    UIManager::ShowWindow(nullptr, [&] { called = true; });
    Settle();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Shown(*windowA));
}

TEST_F(UIWindowStack, ATapOnTheWindowBackgroundClosesTheTopWindow) {
    Begin();
    Open(windowA);
    Open(windowB);
    TestSupport::Tap(*scene, ScreenCenter(windowB->GetGameObject()));  // on the window itself
    // The window lies over the background and takes the tap, so nothing closes.
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 2);
    TestSupport::Tap(*scene, kBackgroundPoint);
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    Settle();
    EXPECT_TRUE(Shown(*windowA));
}

TEST_F(UIWindowStack, TheBackgroundDoesNotCloseWhenSwitchedOff) {
    manager->closeWindowClickingOnBack = false;
    Begin();
    Open(windowA);
    TestSupport::Tap(*scene, kBackgroundPoint);
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
}

TEST_F(UIWindowStack, TwoHideWindowCallsInOneFrameCloseOneWindow) {
    Begin();
    Open(windowA);
    Open(windowB);
    UIManager::HideWindow();
    // Game time has not moved since the first call, so this one is ignored and the count goes from
    // 2 to 1, not to 0.
    UIManager::HideWindow();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    StepFrames(1, kStep);
    UIManager::HideWindow();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0) << "the next frame closes the next one";
}

TEST_F(UIWindowStack, HideWindowIsIgnoredWhileGameTimeEqualsTheStoredTime) {
    UIManager::ShowWindow(windowA);
    UIManager::HideWindow();  // game time 0 before the first frame equals the initial stored 0
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);

    Begin();
    Open(windowB);
    scene->SetTimeScale(0.0f);
    // Opening windowB took game time past the stored value, so this close still works with time
    // stopped and takes the count from 2 to 1. It also stores the frozen time, which is why the
    // next call is refused however long real time runs.
    UIManager::HideWindow();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    Settle();  // real time runs on, game time does not
    UIManager::HideWindow();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1) << "the guard compares game time";
    scene->SetTimeScale(1.0f);
    StepFrames(1, kStep);
    UIManager::HideWindow();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
}

TEST_F(UIWindowStack, ABackgroundTapAndACloseButtonInTheSameFrameCloseOneWindow) {
    Begin();
    Open(windowA);
    Open(windowB);
    Engine::EventSystem& events = scene->Events();
    const glm::vec2 close = ScreenCenter(closeB->GetGameObject());
    // Both taps go straight to the event system with no frame between them. Whichever click closes
    // windowB, the other meets the same game time and is ignored, so windowA stays open.
    events.PointerDown(kBackgroundPoint);
    events.PointerUp(kBackgroundPoint);
    events.PointerDown(close);
    events.PointerUp(close);
    StepFrames(1, kStep);  // both clicks are dispatched in this one frame
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    Settle();
    EXPECT_TRUE(Shown(*windowA));
}

TEST_F(UIWindowStack, ABackgroundTapAndACloseFromCodeInTheSameFrameCloseOneWindow) {
    // Added before Begin, so the component is part of the scene from its first frame; it does
    // nothing until armed.
    auto& closer = canvasObject->AddComponent<CloseInUpdate>();
    Begin();
    Open(windowA);
    Open(windowB);
    TestSupport::PointerDriver pointer(*scene, 0, kStep);
    pointer.Down(kBackgroundPoint);
    closer.armed = true;  // runs in the frame the release is dispatched in
    pointer.Up();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);

    // Shows that the closer does work, so the count of 1 above comes from the guard and not from
    // an Update that never ran.
    closer.armed = true;  // on its own, in a later frame, it does close
    StepFrames(1, kStep);
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
}

TEST_F(UIWindowStack, HideAllWindowsClosesEveryWindowAtOnce) {
    Begin();
    UIManager::HideAllWindows();  // an empty stack: nothing
    Open(windowA);
    Open(windowB);
    UIManager::HideAllWindows();
    // The stack is empty at once, while the windows and the background may still be fading until
    // Settle.
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
    Settle();
    EXPECT_FALSE(windowA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(windowB->GetGameObject().ActiveSelf());
    EXPECT_FALSE(backgroundWindows->ActiveSelf());
    // Input has to be open again at the end, or the UI would stay blocked after the windows are
    // gone.
    EXPECT_TRUE(rootGroup->Interactable());
}

}  // namespace
