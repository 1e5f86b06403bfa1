#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

// The kinds of pointer event the event system sends; EventTrigger entries are keyed by them.
enum class EnPointerEventType {
    POINTER_ENTER,
    POINTER_EXIT,
    POINTER_DOWN,
    POINTER_UP,
    POINTER_CLICK,
    INITIALIZE_POTENTIAL_DRAG,
    BEGIN_DRAG,
    DRAG,
    END_DRAG,
};

// What a handler learns about the pointer. One instance lives per gesture, so a
// component that forwards it (a strip cell to its scroll view) passes the very
// same data on. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};  // where the current press began
    int clickCount = 0;             // 1 while a press is held, 0 while nothing is pressed
    int pointerId = 0;
    Ref<GameObject> pressedObject;  // the object that took the press (its down, else its click handler, else the hit)
    Ref<GameObject> hoveredObject;  // the topmost raycast target under the pointer now
    Ref<GameObject> dragObject;     // the object that takes this press's drag events, if any
    bool dragging = false;
    bool used = false;  // cleared before each delivery; a handler sets it to tell forwarders it took the event

    void Use() { used = true; }
};

}  // namespace Engine
