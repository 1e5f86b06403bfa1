#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/ItemData.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Fireworks {

class ItemDragManager;
class StagesManager;
class TutorialHand;

// The tube choice: every catalogue tube in one strip; the dropped tube is the
// firework that gets crafted.
class SelectTubeScreen : public Engine::Component {
public:
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<ItemDragManager> dragManager;
    Engine::Ref<Engine::Button> buttonContinue;
    Engine::Ref<Engine::Button> buttonMenu;
    Engine::Ref<TutorialHand> tutorialHand;

    void SpawnItem(Engine::Transform& _item);
    void ButtonContinue();
    void ButtonMenu();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    // The strip keeps a reference to this list, so it lives as long as the screen.
    std::vector<ItemData> tubes;
};

}  // namespace Fireworks
