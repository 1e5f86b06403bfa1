#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StageStorageScreen;

// A shelf's button: a tap opens its context buttons, launch, share and sell,
// with a short scale; only one shelf is open at a time.
class ShelfView : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<Engine::Transform> contextButtonsParent;  // scaled 0 -> 1 to open, 1 -> 0 to close
    float animationTime = 0.3f;                           // seconds of each scale
    Engine::Ref<Engine::Button> buttonClose;
    Engine::Ref<Engine::Button> buttonLaunch;
    Engine::Ref<Engine::Button> buttonSell;
    Engine::Ref<Engine::Button> buttonShare;  // answered by whoever shares codes; the pop-up stays open

    int index = 0;
    Engine::Ref<StageStorageScreen> stageStorageScreen;
    // True once the buttons have fully opened, false once fully closed.
    bool isShow = false;

    void Init(int _index, StageStorageScreen* _stageStorageScreen);

    // Binds the shelf's own button (on this object) and the three context buttons.
    void Start() override;

    void ButtonShowContextButtons();
    void ButtonHideContextButtons();
    void ButtonLaunch();
    void ButtonSell();
};

}  // namespace Fireworks
