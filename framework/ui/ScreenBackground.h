#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Tamber::UI {

// On a screen: the picture and tint the shared screen background takes while
// this screen is shown; a screen without one lets the shared background fade out.
class ScreenBackground : public Engine::Component {
public:
    const Engine::Sprite* sprite = nullptr;  // none by default; sprites are assets, not owned
    glm::vec4 color{1.0f};                   // opaque white by default

    // The Image on _background takes sprite and color; nothing without one (or for none).
    void SetBackground(Engine::GameObject* _background) const;
};

}  // namespace Tamber::UI
