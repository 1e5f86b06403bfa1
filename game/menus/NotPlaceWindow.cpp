/*
 * Takes the player from this window to the storage, through the stages manager if one is set.
 */
#include "game/menus/NotPlaceWindow.h"

#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

void NotPlaceWindow::Start() {
    if (buttonStorage) buttonStorage->onClick.Add(*this, [this] { ButtonStorage(); });
}

void NotPlaceWindow::ButtonStorage() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    // Comes before the storage opens: the call names no window and closes whichever is on top.
    Tamber::UI::UIManager::HideWindow();
    if (stagesManager)
        stagesManager->StartStorageScreenStage();
    else
        Tamber::UI::UIManager::ShowScreen(storageScreen);
}

}  // namespace Fireworks
