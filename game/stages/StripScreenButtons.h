#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks {

// What the tube and cap screens bind at start: their continue and menu
// buttons, and continue shown exactly while a dropped item has arrived.
template <class Screen>
void BindStripScreen(Screen& screen) {
    if (screen.buttonContinue) screen.buttonContinue->onClick.Add(screen, [&screen] { screen.ButtonContinue(); });
    if (screen.buttonMenu) screen.buttonMenu->onClick.Add(screen, [&screen] { screen.ButtonMenu(); });
    if (screen.dragManager) {
        Engine::Ref<Engine::Button> button = screen.buttonContinue;
        screen.dragManager->onCompleteDragItem.Add([button](bool arrived) {
            if (button) button->GetGameObject().SetActive(arrived);
        });
    }
}

}  // namespace Fireworks
