#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Fireworks {

class AreaView;
class StageAreaScreen;
class StagesManager;

// The area screen: one entry per launch area, and the way back to the menu or the storage.
class AreaScreen : public Engine::Component {
public:
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StageAreaScreen> stageAreaScreen;
    Engine::Ref<Engine::Button> buttonMenu;
    Engine::Ref<Engine::Button> buttonStorage;

    // Binds the buttons and marks the entry of the area shown.
    void Start() override;
    // Marks _view alone, stores its index and loads its area.
    void SelectArea(AreaView& _view);
    void ButtonMenu();
    void ButtonStorage();
};

}  // namespace Fireworks
