/*
 * Copies a screen's sprite and tint onto the Image of the given object, replacing the old picture
 * even when sprite is null.
 */
#include "framework/ui/ScreenBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Tamber::UI {

void ScreenBackground::SetBackground(Engine::GameObject* _background) const {
    if (!_background) return;
    auto* image = _background->GetComponent<Engine::Image>();
    if (!image) return;
    image->sprite = sprite;
    image->SetColor(color);
}

}  // namespace Tamber::UI
