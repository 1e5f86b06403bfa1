#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Fireworks {

// One filling step's button on the filling screen: its icon, whether it is
// the current step (background) and whether it has been done (indicator).
class FillingStepView : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonSelectStep;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> completionIndicator;
    Engine::Ref<Engine::Image> background;
    const Engine::Sprite* defaultBackground = nullptr;
    const Engine::Sprite* selectBackground = nullptr;
    // A line over the icon that tells the choice made (the count: "x5"); none: no line.
    Engine::Ref<Engine::Text> caption;

    // Raised when the view is tapped.
    Engine::Event<> onTap;

    void SetIcon(const Engine::Sprite* _icon);
    void SetComplete(bool _value);
    void SetCaption(const std::string& _text);
    void SetSelect(bool _value);
    // Plays the tap and raises onTap.
    void SelectStep();

    void Start() override;
};

}  // namespace Fireworks
