#pragma once

#include <string_view>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ui/UIViewData.h"
#include "game/data/IResetData.h"

namespace Fireworks {

// One stage of the game: it owns a virtual camera (priority 1 while current,
// 0 otherwise), a screen shown after the UI delay, and an optional
// transition screen shown while leaving. Overrides run the base first.
class Stage : public Engine::Component, public IResetData {
public:
    // The fixed name of the stage's class; saved item-unlock keys are built from it.
    virtual std::string_view StageName() const = 0;

    virtual void DisableStage();
    virtual void EnableStage(float delayShowingUI);
    // Resets every component of the reset list, in list order.
    void ResetData() override;

    Engine::Ref<Engine::VirtualCamera> cameraSettings;
    Engine::Ref<Tamber::UI::UIViewData> screen;
    Engine::Ref<Tamber::UI::UIViewData> transitionScreen;
    // Components implementing IResetData (drag managers, stages).
    std::vector<Engine::Ref<Engine::Component>> componentsForReset;
};

}  // namespace Fireworks
