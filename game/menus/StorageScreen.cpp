#include "game/menus/StorageScreen.h"

#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/menus/StageAreaScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void StorageScreen::Start() {
    Engine::Ref<StorageScreen> self(this);
    if (buttonMenu)
        buttonMenu->onClick.Add([self] {
            if (self) self->ButtonMenu();
        });
    if (buttonArea)
        buttonArea->onClick.Add([self] {
            if (self) self->ButtonArea();
        });
}

void StorageScreen::ButtonMenu() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartScreenStage();
}

void StorageScreen::ButtonArea() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartStage(stagesManager->areaScreenStage.Get());
}

}  // namespace Fireworks
