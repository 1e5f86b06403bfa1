#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Tamber::UI {

// The notification view's content: a message line and the images that show its icon.
class Notification : public Engine::Component {
public:
    Engine::Ref<Engine::Text> textView;                  // the message line; may be left unset
    std::vector<Engine::Ref<Engine::Image>> iconsViews;  // every image that shows the icon; empty by default

    // The text becomes _text; every icon image, in order, is shown with
    // _icon as its sprite, or hidden with its sprite cleared when _icon is none.
    void SetContent(std::string_view _text, const Engine::Sprite* _icon);
};

}  // namespace Tamber::UI
