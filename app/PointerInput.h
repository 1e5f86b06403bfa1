#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

union SDL_Event;

namespace Engine {
class EventSystem;
}

namespace App {

// Turns SDL's mouse and touch events into the engine's pointer events, as a
// phone would give them: one pointer (id 0), the mouse acting as a finger
// (it counts only while its left button is down), positions in drawable
// pixels with the origin at the bottom-left corner. A second finger, or the
// mouse while a finger is down, is ignored; losing the window's focus lifts
// the pointer where it was.
class PointerInput {
public:
    // Window units (mouse positions) and the drawable's pixels, which differ on high-DPI screens.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // A mouse position (window units, origin top-left) in drawable pixels, origin bottom-left.
    glm::vec2 FromWindow(float x, float y) const;
    // A touch position (0..1 across the window, origin top-left) likewise.
    glm::vec2 FromNormalized(float x, float y) const;

    // Queues the pointer event an SDL event stands for; false for other events.
    bool Handle(const SDL_Event& event, Engine::EventSystem& events);
    bool IsPressed() const { return source != Source::NONE; }

private:
    enum class Source { NONE, MOUSE, FINGER };

    glm::vec2 window{1.0f};
    glm::vec2 drawable{1.0f};
    Source source = Source::NONE;
    std::int64_t finger = 0;
    glm::vec2 last{0.0f};
};

}  // namespace App
