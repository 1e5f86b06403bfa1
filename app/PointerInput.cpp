/*
 * Merges the mouse and the fingers into one pointer. The field source names the device that holds
 * it, and only that device can move or lift it, so downs and ups reach the event system in strict
 * alternation. Positions are scaled with the sizes from SetSizes, which must be kept up to date
 * when the window changes. Handle also returns true for pointer events it swallows.
 */
#include "app/PointerInput.h"

#include <algorithm>

#include <SDL.h>

#include "engine/ui/EventSystem.h"

namespace App {

// Sizes are kept at 1 or more, since FromWindow divides by the window's.
void PointerInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    window = {static_cast<float>(std::max(windowWidth, 1)), static_cast<float>(std::max(windowHeight, 1))};
    drawable = {static_cast<float>(std::max(drawableWidth, 1)), static_cast<float>(std::max(drawableHeight, 1))};
}

// With a 540 x 960 window and a 1080 x 1920 drawable, the mouse at (270, 240) becomes x = 270 * 2
// = 540 and y = 1920 - 240 * 2 = 1440.
glm::vec2 PointerInput::FromWindow(float x, float y) const {
    return {x * drawable.x / window.x, drawable.y - y * drawable.y / window.y};
}

glm::vec2 PointerInput::FromNormalized(float x, float y) const { return {x * drawable.x, (1.0f - y) * drawable.y}; }

bool PointerInput::Handle(const SDL_Event& event, Engine::EventSystem& events) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; the mouse copies SDL makes of them would double them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            if (source != Source::NONE) return true;
            source = Source::MOUSE;
            last = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            events.PointerDown(last, 0);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Motion without a held button is dropped here, as is mouse motion while a finger has
            // the pointer.
            if (source != Source::MOUSE) return true;
            last = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            events.PointerMove(last, 0);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            // The release of a press that was ignored must not lift a finger's pointer.
            if (source != Source::MOUSE) return true;
            source = Source::NONE;
            last = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            events.PointerUp(last, 0);
            return true;
        case SDL_FINGERDOWN:
            if (source != Source::NONE) return true;
            source = Source::FINGER;
            finger = event.tfinger.fingerId;
            last = FromNormalized(event.tfinger.x, event.tfinger.y);
            events.PointerDown(last, 0);
            return true;
        case SDL_FINGERMOTION:
            // The id taken at the touch's start keeps a second finger from dragging the pointer
            // away.
            if (source != Source::FINGER || event.tfinger.fingerId != finger) return true;
            last = FromNormalized(event.tfinger.x, event.tfinger.y);
            events.PointerMove(last, 0);
            return true;
        case SDL_FINGERUP:
            if (source != Source::FINGER || event.tfinger.fingerId != finger) return true;
            source = Source::NONE;
            last = FromNormalized(event.tfinger.x, event.tfinger.y);
            events.PointerUp(last, 0);
            return true;
        case SDL_WINDOWEVENT:
            // The release may go to another window, so the pointer is lifted now, at its last
            // known position. If the release does arrive later, source is already NONE and nothing
            // is queued twice.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST || source == Source::NONE) return false;
            source = Source::NONE;
            events.PointerUp(last, 0);
            return true;
        default:
            return false;
    }
}

}  // namespace App
