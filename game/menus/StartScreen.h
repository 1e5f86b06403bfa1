#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIViewData.h"

namespace Fireworks {

class StageStorageScreen;
class StagesManager;

// The main menu: start crafting (only with a free shelf place), the settings window, the storage.
class StartScreen : public Engine::Component {
public:
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StageStorageScreen> storage;
    Engine::Ref<Engine::Button> buttonStart;
    Engine::Ref<Engine::Button> buttonSettings;
    Engine::Ref<Engine::Button> buttonStorage;
    Engine::Ref<Tamber::UI::UIViewData> settingsWindow;
    Engine::Ref<Tamber::UI::UIViewData> notPlaceWindow;  // shown instead of crafting when every place is taken

    void Start() override;
    void ButtonStart();
    void ButtonSettings();
    void ButtonStorage();
};

}  // namespace Fireworks
