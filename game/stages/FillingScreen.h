#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stages/StageFilling.h"

namespace Engine {
class Button;
class ObjectTemplate;
class Text;
}  // namespace Engine

namespace Fireworks {

class FillingStepView;
class ItemDragManager;
class StagesManager;

// The filling stage's screen: a view per used step, the current step's title,
// and a strip of powder cups. A cup that arrives at the crafting position
// writes its value into the filling, completes the step and pours.
class FillingScreen : public Engine::Component {
public:
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StageFilling> stagesFilling;
    Engine::Ref<ItemDragManager> dragManager;
    Engine::Ref<Engine::Button> buttonContinue;
    Engine::Ref<Engine::Button> buttonMenu;
    const Engine::ObjectTemplate* stepViewPrefab = nullptr;  // carries a FillingStepView
    Engine::Ref<Engine::Transform> stepsViewParent;
    Engine::Ref<Engine::Text> stepName;
    Engine::Ref<Engine::Transform> animationFinishPosition;  // where the poured lumps fly

    // The dragged cup shows the picture of the cell it came from.
    void SetCupPreview(Engine::Transform& _cup);
    void ButtonContinue();
    // Back to the start screen; the container of this filling goes too.
    void ButtonMenu();

    void OnEnable() override;
    void Start() override;

private:
    void OnDropped(bool _isComplete);

    // This enabling's views by step, so a completed step's view can show what was picked.
    std::vector<std::pair<const StageFilling::FillingStep*, Engine::Ref<FillingStepView>>> views;
};

}  // namespace Fireworks
