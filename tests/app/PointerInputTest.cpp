/*
 * Checks how SDL mouse, touch and window events become the one pointer of the engine's event
 * system. Each test builds raw SDL events, hands them to the input adapter and steps one frame,
 * then reads the pressed state and the position from the event system. Positions come out in
 * drawable pixels with the origin at the bottom left, while SDL counts from the top.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/PointerInput.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/SceneFixture.h"

namespace {

// A window of 540 x 960 units drawn at twice that in pixels (a high-DPI screen).
class PointerInputTest : public TestSupport::SceneFixture {
protected:
    PointerInputTest() { input.SetSizes(540, 960, 1080, 1920); }

    // SDL_Event is a union, so motion and button events are filled through different members. The
    // default device 0 plays the real mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Feed(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
    // units.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Feed(e);
    }
    void Feed(const SDL_Event& e) {
        input.Handle(e, scene->Events());
        // The checks read the event system after this frame, not straight after the event.
        StepFrames(1);
    }
    Engine::EventSystem& Events() { return scene->Events(); }

    App::PointerInput input;
};

TEST_F(PointerInputTest, MouseIsAFingerInDrawablePixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 10, 10);
    EXPECT_FALSE(Events().IsPointerPressed()) << "hovering is not touching";
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(0.0f));
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    EXPECT_TRUE(Events().IsPointerPressed());
    // 100 * 2 = 200 across, and 200 * 2 = 400 down from the top, which is 1520 up from the bottom.
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(200.0f, 1920.0f - 400.0f));
    Mouse(SDL_MOUSEMOTION, 540, 0);
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(1080.0f, 1920.0f));
    Mouse(SDL_MOUSEBUTTONUP, 540, 960);
    EXPECT_FALSE(Events().IsPointerPressed());
    // The release carries a position of its own, here the bottom right corner.
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(1080.0f, 0.0f));
}

TEST_F(PointerInputTest, OnlyTheLeftButtonPresses) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(Events().IsPointerPressed());
}

TEST_F(PointerInputTest, TouchUsesOneFingerAndIgnoresMouseCopiesOfIt) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    EXPECT_TRUE(Events().IsPointerPressed());
    // 0.25 * 1080 = 270, and (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(270.0f, 480.0f));
    // SDL's mouse copy of the touch, a second finger and the real mouse all wait their turn.
    Mouse(SDL_MOUSEMOTION, 0, 0, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(270.0f, 480.0f));
    // Lifting a finger that does not hold the pointer must not release the one that does.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.2f);
    EXPECT_TRUE(Events().IsPointerPressed());
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    EXPECT_EQ(Events().PointerPosition(), glm::vec2(540.0f, 960.0f));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_FALSE(Events().IsPointerPressed());
}

TEST_F(PointerInputTest, LosingFocusLiftsThePointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(e);
    EXPECT_FALSE(Events().IsPointerPressed());
    // The adapter must let go as well as the event system.
    EXPECT_FALSE(input.IsPressed());
    // The button's real release can still arrive after the focus is lost, and it must not bring
    // the press back.
    Mouse(SDL_MOUSEBUTTONUP, 60, 60);
    EXPECT_FALSE(Events().IsPointerPressed());
}

}  // namespace
