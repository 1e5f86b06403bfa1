#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/ItemData.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace Fireworks {

class ItemDragManager;
class StagesManager;

// The cap choice of a model's CAP step: the whole cap catalogue, or the
// model's own cap alone when it has one.
class SelectCapScreen : public Engine::Component {
public:
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<ItemDragManager> dragManager;
    Engine::Ref<ItemDragManager> tubeDragManager;  // its CurrentItem is the tube being crafted
    Engine::Ref<Engine::Button> buttonContinue;
    Engine::Ref<Engine::Button> buttonMenu;

    void ButtonContinue();
    void ButtonMenu();

    void OnEnable() override;
    void Start() override;

private:
    // Rebuilt at each entry; the strip keeps a reference to it.
    std::vector<ItemData> caps;
};

}  // namespace Fireworks
