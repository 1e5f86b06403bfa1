#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StagesManager;

// The storage stage's screen: back to the main menu, or on to the launch areas.
class StorageScreen : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<Engine::Button> buttonMenu;
    Engine::Ref<Engine::Button> buttonArea;

    void Start() override;
    void ButtonMenu();
    void ButtonArea();
};

}  // namespace Fireworks
