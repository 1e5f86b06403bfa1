#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Fireworks {

// A picture of a hand that shows a gesture over and over until the player has
// made it once; learnt is remembered under its own key for good.
class TutorialHand : public Engine::Component {
public:
    std::string saveKey = "Tutorial";
    Engine::Ref<Engine::Image> icon;
    const Engine::Sprite* tapOn = nullptr;   // the hand pressing
    const Engine::Sprite* tapOff = nullptr;  // the hand lifted
    Engine::Ref<Engine::RectTransform> firstPoint;
    Engine::Ref<Engine::RectTransform> lastPoint;
    float animationTime = 1.0f;  // seconds of each of the two moves
    Engine::Sequence sequence;

    bool IsComplete() const;
    // Marks the gesture learnt, hides the hand and stops its loop. Harmless to repeat.
    void Complete();

    // The first time the hand is active: hide it if learnt, else start the loop.
    void Start() override;
};

}  // namespace Fireworks
