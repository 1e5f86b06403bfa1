#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StageLaunch;

// The launch stage's screen: one button that fires the firework.
class LaunchScreen : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StageLaunch> stageLaunch;
    Engine::Ref<Engine::Button> buttonLaunch;

    void Start() override;
    // Shows the button again for the next launch.
    void OnEnable() override;
    // Hides the button and fires. A press before the firework has arrived
    // on the site is ignored and the button stays.
    void ButtonLaunch();
};

}  // namespace Fireworks
