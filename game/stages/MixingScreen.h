#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StageMixing;
class SwipePanel;
class TutorialHand;

// The mixing stage's screen: swipes become spoon commands (down lowers it,
// sideways stirs) and teach the two tutorial hands. Its menu button leaves
// the craft, taking this filling's container along.
class MixingScreen : public Engine::Component {
public:
    Engine::Ref<StageMixing> stageMixing;
    Engine::Ref<SwipePanel> swipePanel;
    Engine::Ref<TutorialHand> tutorialHandVertical;    // shows the downward swipe
    Engine::Ref<TutorialHand> tutorialHandHorizontal;  // shows the stir; kept hidden until the spoon is down
    Engine::Ref<Engine::Button> buttonMenu;            // unset: no way out but finishing

    void OnSwipeVertical(std::int32_t _direction);
    void OnSwipeHorizontal(std::int32_t _direction);
    void ButtonMenu();

    void Start() override;
};

}  // namespace Fireworks
