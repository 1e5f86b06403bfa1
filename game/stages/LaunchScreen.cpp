#include "game/stages/LaunchScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/stages/StageLaunch.h"

namespace Fireworks {

void LaunchScreen::Start() {
    if (buttonLaunch) buttonLaunch->onClick.Add(*this, [this] { ButtonLaunch(); });
}

void LaunchScreen::OnEnable() {
    if (buttonLaunch) buttonLaunch->GetGameObject().SetActive(true);
}

void LaunchScreen::ButtonLaunch() {
    if (!stageLaunch || !stageLaunch->HasFirework()) return;
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (buttonLaunch) buttonLaunch->GetGameObject().SetActive(false);
    stageLaunch->Launch();
}

}  // namespace Fireworks
