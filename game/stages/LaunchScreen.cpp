/*
 * Turns the two buttons of the launch screen into calls on the launch stage and the stages
 * manager. Firing hides the launch button until the screen is next enabled, so one showing gives
 * at most one launch.
 */
#include "game/stages/LaunchScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/data/SaveData.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StagesManager.h"
#include "game/stages/StorageStage.h"

namespace Fireworks {

void LaunchScreen::Start() {
    if (buttonLaunch) buttonLaunch->onClick.Add(*this, [this] { ButtonLaunch(); });
    if (buttonMenu) buttonMenu->onClick.Add(*this, [this] { ButtonMenu(); });
}

void LaunchScreen::OnEnable() {
    if (buttonLaunch) buttonLaunch->GetGameObject().SetActive(true);
}

void LaunchScreen::ButtonLaunch() {
    // Checked before the sound and the hiding, so an early press leaves no trace and can be
    // repeated.
    if (!stageLaunch || !stageLaunch->HasFirework()) return;
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (buttonLaunch) buttonLaunch->GetGameObject().SetActive(false);
    stageLaunch->Launch();
}

void LaunchScreen::ButtonMenu() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (!stagesManager) return;
    // The record is the stage's until the reset below; a fresh craft must not be lost with it.
    std::shared_ptr<SaveData> record = stageLaunch ? stageLaunch->Firework() : nullptr;
    // Read before the reset, like the record; a repeat is left out, so it adds no second copy to
    // the shelves.
    const bool keep = record && stageLaunch && !stageLaunch->IsRepeat();
    stagesManager->StartScreenStage();
    if (keep && stageStorageScreen) stageStorageScreen->AddFirework(record);
}

}  // namespace Fireworks
