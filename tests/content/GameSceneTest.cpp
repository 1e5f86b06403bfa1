/*
 * Plays the menu scene the way a player does, by tapping buttons and dragging with the pointer,
 * and then checks the stage, the front screen, the open windows, the money header, the sound and
 * the crafting data. A tap is followed by a wait before its result is read, since screens, cameras
 * and coins change over many frames. Where a later step needs an object, the case asserts it
 * first, so that a missing one ends the case there instead of crashing it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/ui/UIManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/StagesManager.h"
#include "tests/content/GameSceneFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using Tamber::UI::UIManager;

// Adds nothing to the shared fixture, which supplies the scene, the stages manager and the helpers
// for tapping and passing time; the name just groups the cases.
class GameSceneTest : public TestSupport::GameSceneFixture {};

TEST_F(GameSceneTest, StartsIntoTheMainMenuAndItsButtonsLeadToTheirStagesAndBack) {
    ASSERT_NE(stages, nullptr);
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");

    Tap("ButtonStart");
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageSelectTube");
    EXPECT_EQ(FrontScreen(), "SelectTubeScreen");
    // The stage name alone would not show a camera that stayed behind, so the brain must also have
    // switched to the stage's camera and finished its blend within the wait.
    auto* brain = scene->FindFirstObjectOfType<Engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().Name(), "CameraSelectTube");
    EXPECT_FALSE(brain->IsBlending());

    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");

    Tap("ButtonStorage");
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStorageScreen");
    EXPECT_EQ(FrontScreen(), "StorageScreen");
    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");
}

TEST_F(GameSceneTest, SettingsOpensAWindowThatItsCloseButtonCloses) {
    Wait();
    Tap("ButtonSettings");
    Wait();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 1);
    auto* window = scene->Find("SettingsWindow");
    ASSERT_NE(window, nullptr);
    Engine::Button* close = nullptr;
    // The search stays under the window, so a ButtonClose elsewhere in the scene cannot be tapped
    // by mistake.
    for (auto* button : window->GetComponentsInChildren<Engine::Button>())
        if (button->GetGameObject().Name() == "ButtonClose") close = button;
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(TestSupport::TapButton(*scene, *close));
    Wait();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
    EXPECT_EQ(FrontScreen(), "StartScreen");
}

}  // namespace

namespace {

TEST_F(GameSceneTest, ANewPlayerStartsWithMoneyAndAGainCountsUpInTheHeader) {
    Wait();
    auto* money = Tamber::Currency::CurrencyManager::Money();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->CurrentValue(), 200);
    auto* counter = scene->Find("MoneyText");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetComponent<Engine::Text>()->text, "200");
    // A second manager in the scene would fail here even if the balance above were right.
    EXPECT_EQ(scene->FindObjectsOfType<Tamber::Currency::CurrencyManager>().size(), 1u);

    money->Add(100);
    // Two moments are sampled: at 0.5 seconds the coins are still on their way, and at 3.5 seconds
    // they are gone and the header has reached 200 + 100 = 300.
    StepSeconds(0.5f);
    EXPECT_NE(scene->Find("Coin"), nullptr) << "coins fly into the header";
    StepSeconds(3.0f);
    EXPECT_EQ(money->CurrentValue(), 300);
    EXPECT_EQ(counter->GetComponent<Engine::Text>()->text, "300");
    EXPECT_EQ(scene->Find("Coin"), nullptr);
}

}  // namespace

namespace {

TEST_F(GameSceneTest, EveryMenuTapPlaysItsSound) {
    auto* audio = scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>();
    ASSERT_NE(audio, nullptr);
    // In this mode a played sound leaves a line "Play" plus its key in the log, which is what the
    // capture below reads.
    audio->isDebug = true;
    Wait();
    Engine::ScopedLogCapture capture;
    Tap("ButtonStart");
    Wait();
    Tap("ButtonMenu");
    Wait();
    Tap("ButtonSettings");
    Wait();
    // Comparing the whole list makes a missing sound, a doubled one or any other captured line
    // fail: three taps, three lines.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Play TapButton", "Play TapButton", "Play TapButton"}));
    auto& engine = scene->Service<Engine::AudioEngine>();
    // Two samples for each of the 512 frames rendered below, 1024 floats in all.
    std::vector<float> out(2 * 512);
    audio->isDebug = false;
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    engine.Render(out.data(), 512);
    float peak = 0.0f;
    // Samples swing to both sides of zero, so the peak is taken from their absolute values.
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.01f) << "the tap reaches the output";
}

}  // namespace

namespace {

TEST_F(GameSceneTest, ATubeDraggedFromTheStripOntoTheTableStartsTheCrafting) {
    Wait();
    Tap("ButtonStart");
    Wait();
    ASSERT_EQ(FrontScreen(), "SelectTubeScreen");
    auto* strip = scene->Find("Strip");
    ASSERT_NE(strip, nullptr);
    auto* cell = strip->GetComponentInChildren<Engine::Button>();
    ASSERT_NE(cell, nullptr) << "the strip lists the tubes";
    Engine::GameObject* next = nullptr;  // hidden, so Find would not see it
    for (auto* button : UIManager::CurrentScreen()->GetGameObject().GetComponentsInChildren<Engine::Button>(true))
        if (button->GetGameObject().Name() == "ButtonContinue") next = &button->GetGameObject();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->ActiveSelf()) << "nothing to continue with yet";

    // Up out of the strip and over the table.
    const glm::vec2 from = TestSupport::ScreenCenter(cell->GetGameObject());
    TestSupport::PointerDriver pointer(*scene);
    // The drag goes 200 units up first and then across to the table, in several steps so that the
    // scene sees the pointer travel. It rests there before the release, which is what drops the
    // tube.
    pointer.Down(from).MoveTo(from + glm::vec2(0, 200), 6).MoveTo({540, 1000}, 10).Wait(5).Up();
    Wait();
    // Asserted rather than expected, because the next line taps this button.
    ASSERT_TRUE(next->ActiveSelf()) << "the tube is in place";
    EXPECT_TRUE(TestSupport::TapButton(*scene, *next->GetComponent<Engine::Button>()));
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageFilling");
    ASSERT_TRUE(stages->CraftingData);
    // The strip's first button was dragged, so the crafting data must name the first item of the
    // first group, 0 and 0.
    EXPECT_EQ(stages->CraftingData->tubeIndexGroup, 0);
    EXPECT_EQ(stages->CraftingData->tubeIndexItem, 0);
}

}  // namespace
