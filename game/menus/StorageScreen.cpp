/*
 * Connects the storage screen's two buttons to stage changes, each with a tap sound first; a
 * button that is not set is skipped, and without a stages manager a tap makes the sound and
 * nothing else.
 */
#include "game/menus/StorageScreen.h"

#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/menus/StageAreaScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void StorageScreen::Start() {
    if (buttonMenu) buttonMenu->onClick.Add(*this, [this] { ButtonMenu(); });
    if (buttonArea) buttonArea->onClick.Add(*this, [this] { ButtonArea(); });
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
