/*
 * Turns pointer events into a click callback and a tint that shows the button's state. The pointer
 * handlers and OnDisable keep two flags, pressed and hovered, then call RefreshState, which picks
 * one colour for the target graphic. Clicks take a separate path that checks interactability at
 * the moment they arrive.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"

namespace Engine {

Graphic* Button::Target() const {
    if (Graphic* target = targetGraphic.Get()) return target;
    return GetGameObject().GetComponent<Graphic>();
}

void Button::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    RefreshState();
}

void Button::SetTransition(EnTransition value) {
    if (transition == value) return;
    transition = value;
    if (transition == EnTransition::NONE) {
        // RefreshState returns early for NONE, so the last tint would stay on the graphic unless
        // it is set back to white here.
        if (Graphic* target = Target()) target->SetTint(glm::vec4(1.0f));
    }
    RefreshState();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && FadeGroup::InteractableAt(GetGameObject());
}

void Button::RefreshState() {
    if (transition != EnTransition::COLOR_TINT) return;
    Graphic* target = Target();
    if (!target) return;
    // A switched-off component shows its normal look; only a non-interactable one looks disabled.
    glm::vec4 tint = colors.normalColor;
    if (Enabled()) {
        if (!interactable || !FadeGroup::InteractableAt(GetGameObject()))
            tint = colors.disabledColor;
        else if (pressed && hovered)
            tint = colors.pressedColor;
        else if (hovered)
            tint = colors.highlightedColor;
    }
    target->SetTint(tint);
}

void Button::OnPointerDown(PointerEventData&) {
    pressed = true;
    RefreshState();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    RefreshState();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable()) return;
    data.Use();
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered = true;
    RefreshState();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered = false;
    RefreshState();
}

void Button::OnEnable() { RefreshState(); }

// Event delivery skips a disabled button, so the matching up and exit would not reach it and stale
// flags would survive until it is enabled again.
void Button::OnDisable() {
    pressed = false;
    hovered = false;
    RefreshState();
}

}  // namespace Engine
