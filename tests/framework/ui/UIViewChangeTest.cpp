/*
 * Checks which events UIManager raises when the view changes, in what order and with whose data.
 * The fixture's callbacks turn three static events into text lines in one shared journal; a test
 * then drives screens or windows and compares what Take returns. A Take whose result is dropped
 * discards the lines of the setup, so the next comparison covers just the step under test. Settle
 * or StepFrames between steps lets animations end and game time move on.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/framework/ui/UIManagerFixture.h"

namespace {

using namespace UIManagerTests;
using ElementState = UIManager::ElementState;
using CustomElement = UIManager::CustomElement;
using Journal = std::vector<std::string>;

// Writes one line per event: "money <show type>", "custom <names>", "view <object name>".
class UIViewChange : public UIManagerFixture {
protected:
    UIViewChange() {
        UIManager::OnChangeViewMoney.Add([this](const ElementState& state) {
            // The show type is written as its number: HIDE gives "money 1", as the last test pins
            // it, and CUSTOM gives "money 2".
            journal.push_back("money " + std::to_string(static_cast<unsigned>(state.ShowType())));
        });
        UIManager::OnChangeViewCustomElements.Add([this](const std::vector<CustomElement>& elements) {
            // Each name brings its own leading space, so an empty list leaves the bare word
            // "custom".
            std::string names = "custom";
            for (const CustomElement& element : elements) names += " " + element.name;
            journal.push_back(names);
        });
        UIManager::OnChangeView.Add(
            [this](UIViewData& view) { journal.push_back("view " + view.GetGameObject().Name()); });
        // These states differ from view to view, so a journal line tells whose state was
        // broadcast, not just that an event came.
        plainScreen->moneyElement.SetShow(EnTypeShow::HIDE);
        plainScreen->customElements = {{"crystal", {}}, {"energy", ElementState().SetShow(EnTypeShow::CUSTOM)}};
        windowA->moneyElement.SetShow(EnTypeShow::CUSTOM);
    }
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
};

TEST_F(UIViewChange, EachChangeRaisesMoneyThenCustomElementsThenTheView) {
    Begin();
    EXPECT_EQ(Take(), (Journal{"money 0", "custom", "view MainScreen"})) << "the main screen shown at start";
    // No frame is stepped before the check, so the events have to come from inside ShowScreen and
    // not from the end of the fade.
    UIManager::ShowScreen(plainScreen);
    EXPECT_EQ(Take(), (Journal{"money 1", "custom crystal energy", "view PlainScreen"}));
}

TEST_F(UIViewChange, ShowingTheCurrentScreenAgainRaisesNothingAndDoesNotCallBack) {
    Begin();
    UIManager::ShowScreen(plainScreen);
    Settle();
    Take();
    bool called = false;
    UIManager::ShowScreen(plainScreen, [&] { called = true; });
    UIManager::ShowScreen(nullptr, [&] { called = true; });
    // Checked before Settle, because a fade that had started and ended by then would no longer be
    // listed.
    EXPECT_TRUE(fader->AnimationProcesses().empty());
    Settle();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(called);
    EXPECT_TRUE(Shown(*plainScreen));
}

TEST_F(UIViewChange, WindowsBroadcastTheirOwnStateAndAnEmptiedStackTheLastScreens) {
    Begin();
    Take();
    UIManager::ShowScreen(plainScreen);
    Settle();
    UIManager::ShowWindow(windowA);
    Settle();
    UIManager::ShowWindow(windowB);
    Settle();
    EXPECT_EQ(Take(), (Journal{"money 1", "custom crystal energy", "view PlainScreen", "money 2", "custom",
                               "view WindowA", "money 0", "custom", "view WindowB"}));
    UIManager::HideWindow();
    EXPECT_EQ(Take(), (Journal{"money 2", "custom", "view WindowA"})) << "the window now on top";
    // HideWindow ignores a call made at the game time of the last close, so a frame has to pass
    // before the next one counts.
    StepFrames(1, kStep);
    // This empties the stack, so the state of plainScreen is sent again although the screen itself
    // never changed.
    UIManager::HideWindow();
    EXPECT_EQ(Take(), (Journal{"money 1", "custom crystal energy", "view PlainScreen"}));

    Settle();
    UIManager::ShowWindow(windowB);
    Settle();
    Take();
    UIManager::HideAllWindows();
    EXPECT_EQ(Take(), (Journal{"money 1", "custom crystal energy", "view PlainScreen"}));
}

TEST_F(UIViewChange, AStackEmptiedBeforeAnyScreenWasShownBroadcastsNothing) {
    // Set before Begin, which would otherwise show the main screen and give the emptied stack a
    // state to fall back on.
    manager->showMainScreenOnStart = false;
    Begin();
    UIManager::ShowWindow(windowA);
    Settle();
    Take();
    UIManager::HideWindow();
    EXPECT_TRUE(Take().empty());
    Settle();
    EXPECT_FALSE(backgroundWindows->ActiveSelf());
}

TEST_F(UIViewChange, TheEventsAreClearedWhenTheUIManagerIsDestroyed) {
    Begin();
    scene->Destroy(*canvasObject);
    StepFrames(1, kStep);
    // The events are static and outlive the manager, so a callback left in them could run in a
    // later test on a fixture that is gone.
    EXPECT_TRUE(UIManager::OnChangeViewMoney.Empty());
    EXPECT_TRUE(UIManager::OnChangeViewCustomElements.Empty());
    EXPECT_TRUE(UIManager::OnChangeView.Empty());
}

TEST_F(UIViewChange, TheCurrentScreenReadsAsNoneOnceItsObjectIsDestroyed) {
    Begin();
    UIManager::ShowScreen(plainScreen);
    Settle();
    EXPECT_FALSE(UIManager::IsSelectedMainScreen());
    scene->Destroy(plainScreen->GetGameObject());
    StepFrames(1, kStep);
    EXPECT_FALSE(UIManager::CurrentScreen());
    // Going back has to work with no current screen left to hide.
    UIManager::BackToMainScreen();
    Settle();
    EXPECT_TRUE(UIManager::IsSelectedMainScreen());
    EXPECT_TRUE(Shown(*mainScreen));
}

TEST_F(UIViewChange, ElementStateSettersChainOnOneRecord) {
    ElementState state;
    EXPECT_EQ(state.ShowType(), EnTypeShow::SHOW);
    EXPECT_EQ(state.ColorElement(), glm::vec4(1.0f));
    EXPECT_EQ(state.SpriteElement(), nullptr);
    ElementState& same = state.SetShow(EnTypeShow::CUSTOM).SetColor(kRed).SetSprite(&kIcon);
    // Equal addresses prove that the setters return the record itself; a setter returning a copy
    // would lose the later changes in the chain.
    EXPECT_EQ(&same, &state);
    EXPECT_EQ(state.ShowType(), EnTypeShow::CUSTOM);
    EXPECT_EQ(state.ColorElement(), kRed);
    EXPECT_EQ(state.SpriteElement(), &kIcon);
    EXPECT_EQ(static_cast<unsigned>(EnTypeShow::HIDE), 1u);
    EXPECT_EQ(static_cast<int>(EnTypeUI::NOTIFICATION), 2);
}

}  // namespace
