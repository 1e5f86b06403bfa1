/*
 * Tests two small button components, one that closes the top window and one that returns to the
 * main screen, each with a sound and an onComplete event. The fixture adds a debug audio manager,
 * whose log lines stand in for audible sound, and a back button on redScreen. Each test hooks
 * onComplete, taps the button through the scene's pointer input and checks when the event ran
 * relative to the change of view.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UtilitBackToMainScreen.h"
#include "framework/ui/UtilitCloseWindow.h"
#include "tests/framework/ui/UIManagerFixture.h"
#include "tests/support/PointerDriver.h"

namespace UIManagerTests {
namespace {

using Tamber::Audio::AudioManager;
using Tamber::UI::UtilitBackToMainScreen;
using Tamber::UI::UtilitCloseWindow;

// The window and screen fixture, with an audio manager that logs its plays
// and a back button on the red screen.
class UtilityButtonsTest : public UIManagerFixture {
protected:
    UtilityButtonsTest() {
        auto& audioObject = Create("Audio");
        // The object stays inactive while its fields are set, so the manager becomes active with
        // its clip and debug flag in place.
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<AudioManager>();
        audio->isDebug = true;
        audio->tapButtonBack = Engine::AudioClip::Create("back", std::vector<float>(480, 0.1f), 1, 48000);
        audioObject.SetActive(true);

        auto& backObject = scene->CreateObject<Engine::RectTransform>("Back", &redScreen->GetTransform());
        // The cast holds because the object was created with a RectTransform just above.
        auto& rect = static_cast<Engine::RectTransform&>(backObject.GetTransform());
        // With anchors and pivot at the zero corner, the button covers x 40 to 240 and y 1680 to
        // 1880 of its parent.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({200, 200});
        rect.SetAnchoredPosition({40, 1680});
        backObject.AddComponent<Engine::Image>();
        backButton = &backObject.AddComponent<Engine::Button>();
        back = &backObject.AddComponent<UtilitBackToMainScreen>();
        back->buttonBackToMainScreen = backButton;
    }

    AudioManager* audio = nullptr;
    Engine::Button* backButton = nullptr;
    UtilitBackToMainScreen* back = nullptr;
};

TEST_F(UtilityButtonsTest, CloseButtonPlaysBackSoundRunsItsEventAndClosesTheTopWindow) {
    // A window whose only close handling is the utility.
    closeA->onClick.Clear();
    auto& close = closeA->GetGameObject().AddComponent<UtilitCloseWindow>();
    close.buttonCloseWindow = closeA;
    // A count is never negative, so -1 left here would mean that the event did not run.
    int windowsWhenEventRan = -1;
    close.onComplete.Add([&] { windowsWhenEventRan = UIManager::GetCountWindowInStack(); });
    Begin();
    UIManager::ShowWindow(windowA);
    Settle();

    // Capture starts after the window has opened, so the exact comparison below covers the tap
    // alone and also fails on a second sound.
    Engine::ScopedLogCapture capture;
    EXPECT_TRUE(TestSupport::TapButton(*scene, *closeA));
    Settle();
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Play TapButtonBack"}));
    EXPECT_EQ(windowsWhenEventRan, 1) << "the event runs before the window starts to close";
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
    EXPECT_FALSE(windowA->GetGameObject().ActiveSelf());
}

TEST_F(UtilityButtonsTest, BackButtonsEventRunsOnceTheMainScreenHasAppeared) {
    int events = 0;
    float mainAlphaAtEvent = -1.0f;
    back->onComplete.Add([&] {
        // Counting the runs catches a repeated event; the alpha is read inside the callback
        // because after Settle it would be 1 in any case.
        ++events;
        mainAlphaAtEvent = Alpha(*mainScreen);
    });
    Begin();
    UIManager::ShowScreen(redScreen);
    Settle();

    Engine::ScopedLogCapture capture;
    EXPECT_TRUE(TestSupport::TapButton(*scene, *backButton));
    EXPECT_EQ(events, 0) << "not at the tap";
    Settle();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(mainAlphaAtEvent, 1.0f);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), mainScreen);
    EXPECT_TRUE(capture.Contains("Play TapButtonBack"));
}

TEST_F(UtilityButtonsTest, BackButtonOnTheMainScreenRunsNoEvent) {
    // The same utility, now on a button of the main screen itself.
    auto& again = mainScreen->GetGameObject().AddComponent<UtilitBackToMainScreen>();
    auto& button = mainScreen->GetGameObject().AddComponent<Engine::Button>();
    again.buttonBackToMainScreen = &button;
    int events = 0;
    again.onComplete.Add([&] { ++events; });
    Begin();
    EXPECT_TRUE(TestSupport::TapButton(*scene, button));
    Settle();
    // The main screen is already current, and UIManager does not call back for a screen that is
    // shown again, so the event has nothing to wait for.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), mainScreen);
}

}  // namespace
}  // namespace UIManagerTests
