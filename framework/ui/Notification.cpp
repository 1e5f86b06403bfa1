/*
 * Fills the notification's label and its icon images, skipping references that resolve to nothing.
 */
#include "framework/ui/Notification.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tamber::UI {

void Notification::SetContent(std::string_view _text, const Engine::Sprite* _icon) {
    if (Engine::Text* label = textView.Get()) label->text = std::string(_text);
    for (const Engine::Ref<Engine::Image>& icon : iconsViews) {
        Engine::Image* image = icon.Get();
        if (!image) continue;
        // Switches the image's whole object, not just the image, so other components on it follow
        // the icon.
        image->GetGameObject().SetActive(_icon != nullptr);
        image->sprite = _icon;
    }
}

}  // namespace Tamber::UI
