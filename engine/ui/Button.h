#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// A pressable control. A click (press and release on it without dragging)
// raises onClick when the button is interactable, its component enabled, its
// object active and every fade group above it interactable.
class Button final : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class EnTransition { NONE, COLOR_TINT };

    // The tints of COLOR_TINT, applied at once to the target graphic (times its own colour).
    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Event<> onClick;
    // The graphic that shows the state; when empty, the first graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    // Change with RefreshState() after, to show them at once.
    ColorBlock colors;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // COLOR_TINT by default. NONE leaves the target's tint white.
    EnTransition Transition() const { return transition; }
    void SetTransition(EnTransition value);
    // Whether a click would be taken now.
    bool IsInteractable() const;
    // Shows the current state on the target graphic.
    void RefreshState();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Graphic* Target() const;

    bool interactable = true;
    EnTransition transition = EnTransition::COLOR_TINT;
    bool pressed = false;
    bool hovered = false;
};

}  // namespace Engine
