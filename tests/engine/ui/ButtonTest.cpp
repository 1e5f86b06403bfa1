/*
 * Drives buttons with simulated taps and drags and checks who receives the click and how the image
 * is tinted. MakeButton lays out a panel, puts a Button on it and ties its click event to a
 * counter of the test. The tests then move a pointer over known rectangles or change
 * interactability, groups and activity, and read the counters or the image's colours.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using Engine::Button;
using Engine::FadeGroup;
using Engine::GameObject;
using TestSupport::PointerDriver;

class ButtonTest : public UiTests::UiFixture {
protected:
    // The handler keeps a reference to clicks, so the counter has to live for as long as the
    // button can be clicked. The area is given as x, y, width and height.
    Button& MakeButton(const std::string& name, Engine::Rect area, int& clicks, Engine::Transform* parent = nullptr) {
        Button& button = Panel(name, area, parent).GetGameObject().AddComponent<Button>();
        button.onClick.Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(ButtonTest, ATapRunsTheHandlerOnce) {
    int clicks = 0;
    Button& button = MakeButton("play", {390, 860, 300, 200}, clicks);
    EXPECT_TRUE(TestSupport::TapButton(*scene, button));
    EXPECT_EQ(clicks, 1);
    // Further frames with no input must not repeat the click.
    StepFrames(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOnTheSameButton) {
    int clicks = 0, otherClicks = 0;
    MakeButton("a", {100, 100, 300, 300}, clicks);
    MakeButton("b", {600, 100, 300, 300}, otherClicks);
    PointerDriver pointer(*scene);
    // Button a spans 100 to 400 and b 600 to 900 in x, so the press at x = 200 is on a and the
    // release at x = 700 on b.
    pointer.Down({200, 200}).MoveTo({700, 200}, 5).Up();
    EXPECT_EQ(clicks + otherClicks, 0) << "released over another button";
    // Nothing here takes drags, so sliding off and back still clicks.
    pointer.Down({200, 200}).MoveTo({700, 200}, 5).MoveTo({250, 250}, 5).Up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

// A button under a cover; the cover's group and the button's own state decide who clicks.
TEST_F(ButtonTest, ClicksNeedAnInteractableEnabledButtonAndInteractableGroupsAbove) {
    struct Setup {
        Button& below;
        Button& cover;
        FadeGroup& coverGroup;  // on the cover's parent
        FadeGroup& outer;       // above the cover's group
    };
    struct Case {
        const char* name;
        std::function<void(Setup&)> apply;
        int coverClicks, belowClicks;
    };
    // Each row changes one set-up and gives the clicks expected on the cover and on the button
    // under it. A result of 0 and 0 means the cover still stops the pointer without clicking; 0
    // and 1 means the pointer passes through it.
    const Case cases[] = {
        {"defaults", [](Setup&) {}, 1, 0},
        {"alpha 0 still takes hits", [](Setup& s) { s.coverGroup.SetAlpha(0); }, 1, 0},
        {"non-interactable group blocks the click", [](Setup& s) { s.coverGroup.SetInteractable(false); }, 0, 0},
        {"group without raycast blocking lets the pointer through",
         [](Setup& s) { s.coverGroup.SetBlocksRaycasts(false); }, 0, 1},
        {"a group higher up counts", [](Setup& s) { s.outer.SetInteractable(false); }, 0, 0},
        {"unless a group ignores its parents",
         [](Setup& s) {
             s.outer.SetInteractable(false);
             s.coverGroup.SetIgnoreParentGroups(true);
         },
         1, 0},
        {"a disabled group does not count",
         [](Setup& s) {
             s.coverGroup.SetInteractable(false);
             s.coverGroup.SetEnabled(false);
         },
         1, 0},
        {"non-interactable button", [](Setup& s) { s.cover.SetInteractable(false); }, 0, 0},
        // A disabled component takes no events at all, so they reach what handles them further up: nothing here.
        {"disabled button component", [](Setup& s) { s.cover.SetEnabled(false); }, 0, 0},
        {"inactive button", [](Setup& s) { s.cover.GetGameObject().SetActive(false); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& room = Box("room", {0, 0, 1080, 1920});
        int belowClicks = 0, coverClicks = 0;
        // The covering branch is added to room after this button and takes the same rectangle, so
        // it lies on top.
        Button& below = MakeButton("below", {300, 800, 400, 300}, belowClicks, &room);
        auto& outer = Box("outer", {0, 0, 1080, 1920}, &room);
        auto& group = Box("group", {0, 0, 1080, 1920}, &outer);
        Button& cover = MakeButton("cover", {300, 800, 400, 300}, coverClicks, &group);
        Setup setup{below, cover, group.GetGameObject().AddComponent<FadeGroup>(),
                    outer.GetGameObject().AddComponent<FadeGroup>()};
        c.apply(setup);
        // The centre of both buttons: 300 + 400 / 2 and 800 + 300 / 2.
        TestSupport::Tap(*scene, {500, 950});
        EXPECT_EQ(coverClicks, c.coverClicks);
        EXPECT_EQ(belowClicks, c.belowClicks);
        // Removes the whole case, and the frame after it lets the removal take effect, so the old
        // buttons, whose handlers refer to this pass's counters, cannot meet the next tap.
        scene->Destroy(room.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(ButtonTest, ColorTintFollowsPressHoverAndInteractability) {
    int clicks = 0;
    Button& button = MakeButton("tinted", {100, 100, 300, 300}, clicks);
    auto& image = *button.GetGameObject().GetComponent<Engine::Image>();
    image.SetColor({1, 0, 0, 1});
    // Sits on the root above the button, so its state has to reach the button through the parents.
    auto& group = root.GetGameObject().AddComponent<FadeGroup>();
    EXPECT_EQ(image.Tint(), button.colors.normalColor);

    PointerDriver pointer(*scene);
    pointer.Down({200, 200});
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    pointer.MoveTo({600, 600});
    EXPECT_EQ(image.Tint(), button.colors.normalColor) << "pressed but no longer over it";
    pointer.MoveTo({200, 200});
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    pointer.Up();
    EXPECT_EQ(image.Tint(), button.colors.normalColor);

    // The tint is read straight after the change, with no frame stepped in between.
    group.SetInteractable(false);
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);
    group.SetInteractable(true);
    EXPECT_EQ(image.Tint(), button.colors.normalColor);
    button.SetInteractable(false);
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);

    // The button is still non-interactable here, yet without a transition the tint goes back to
    // white and not to the disabled colour.
    button.SetTransition(Button::EnTransition::NONE);
    EXPECT_EQ(image.Tint(), glm::vec4(1.0f));
    EXPECT_EQ(image.Color(), glm::vec4(1, 0, 0, 1)) << "the tint never overwrites the author's colour";
    EXPECT_EQ(image.DrawColor(), glm::vec4(1, 0, 0, 1));
    group.SetAlpha(0.5f);
    // The drawn colour multiplies the image's own colour, the tint and the group's alpha: (1, 0,
    // 0, 1) with a white tint and alpha 0.5 gives (1, 0, 0, 0.5).
    EXPECT_EQ(image.DrawColor(), glm::vec4(1, 0, 0, 0.5f));
}

}  // namespace
