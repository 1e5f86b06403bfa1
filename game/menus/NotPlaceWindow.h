#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ui/UIViewData.h"

namespace Engine {
class Button;
}

namespace Fireworks {

class StagesManager;

// The window shown when every shelf is taken: its button leads to the storage.
class NotPlaceWindow : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<Engine::Button> buttonStorage;
    Engine::Ref<Tamber::UI::UIViewData> storageScreen;  // the storage screen's view
    // When set, the button enters the storage stage, so the camera turns to
    // the shelves the screen works on; unset, only the screen is shown.
    Engine::Ref<StagesManager> stagesManager;

    void Start() override;
    // Closes this window (the top one) and goes to the storage.
    void ButtonStorage();
};

}  // namespace Fireworks
