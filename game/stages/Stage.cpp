#include "game/stages/Stage.h"

#include "engine/tween/Tweens.h"
#include "framework/ui/UIManager.h"

namespace Fireworks {

void Stage::DisableStage() {
    if (cameraSettings) cameraSettings->SetPriority(0);
    Tamber::UI::UIManager::ShowScreen(transitionScreen, nullptr);
}

void Stage::EnableStage(float delayShowingUI) {
    if (cameraSettings) cameraSettings->SetPriority(1);
    // Not kept and not cancelled: leaving within the delay still shows this screen when it ends.
    Engine::Ref<Tamber::UI::UIViewData> shown = screen;
    Engine::Tweens::NewSequence(GetScene()).AppendInterval(delayShowingUI).AppendCallback([shown] {
        Tamber::UI::UIManager::ShowScreen(shown, nullptr);
    });
}

void Stage::ResetData() {
    for (const auto& component : componentsForReset)
        if (auto* resettable = dynamic_cast<IResetData*>(component.Get())) resettable->ResetData();
}

}  // namespace Fireworks
