#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StageLaunch;
class StagesManager;
class StorageStage;

// The launch stage's screen: one button that fires the firework, and a menu
// button so nobody has to sit through a show. A first launch left that way
// still puts its firework on a shelf; only the finish screen pays.
class LaunchScreen : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StageLaunch> stageLaunch;
    Engine::Ref<Engine::Button> buttonLaunch;
    Engine::Ref<Engine::Button> buttonMenu;  // unset: no way out but the show's end
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StorageStage> stageStorageScreen;

    void Start() override;
    // Shows the button again for the next launch.
    void OnEnable() override;
    // Hides the button and fires. A press before the firework has arrived
    // on the site is ignored and the button stays.
    void ButtonLaunch();
    void ButtonMenu();
};

}  // namespace Fireworks
