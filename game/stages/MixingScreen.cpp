/*
 * Translates swipes into spoon commands on the mixing stage and moves the tutorial on with them:
 * lowering the spoon finishes the vertical hand and may bring up the horizontal one, which the
 * first sideways swipe finishes. Leaving by the menu also destroys the container being stirred.
 */
#include "game/stages/MixingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StagesManager.h"
#include "game/stages/SwipePanel.h"
#include "game/stages/TutorialHand.h"

namespace Fireworks {

void MixingScreen::Start() {
    if (buttonMenu) buttonMenu->onClick.Add(*this, [this] { ButtonMenu(); });
    // The menu button is bound above this check, so it works without a swipe panel.
    if (!swipePanel) return;
    swipePanel->onSwipeVertical.Add(*this, [this](std::int32_t direction) { OnSwipeVertical(direction); });
    swipePanel->onSwipeHorizontal.Add(*this, [this](std::int32_t direction) { OnSwipeHorizontal(direction); });
}

void MixingScreen::OnSwipeVertical(std::int32_t _direction) {
    // Only -1 lowers the spoon; other values leave the stage and both hands untouched.
    if (_direction != -1) return;
    if (stageMixing) stageMixing->LowerTheSpoon();
    if (tutorialHandVertical) tutorialHandVertical->Complete();
    // With no value saved under the hand's key the default false applies, so the hand is shown.
    if (tutorialHandHorizontal && !Tamber::Save::SaveManager::GetKey(tutorialHandHorizontal->saveKey, false))
        tutorialHandHorizontal->GetGameObject().SetActive(true);
}

void MixingScreen::OnSwipeHorizontal(std::int32_t _direction) {
    if (stageMixing) {
        // Negative stirs left; anything else, zero included, stirs right.
        if (_direction < 0)
            stageMixing->StirGunpowderToLeft();
        else
            stageMixing->StirGunpowderToRight();
    }
    if (tutorialHandHorizontal) tutorialHandHorizontal->Complete();
}

void MixingScreen::ButtonMenu() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    StageMixing* stage = stageMixing.Get();
    if (!stage || !stage->stagesManager) return;
    // Read before the reset: the container being stirred belongs to this craft.
    Engine::Ref<Engine::Transform> container(stage->stageFilling ? stage->stageFilling->CurrentPowderChargeContainer()
                                                                 : nullptr);
    stage->stagesManager->StartScreenStage();
    // The Ref tests false if the reset has already destroyed the container, so it is not destroyed
    // twice.
    if (container) GetScene().Destroy(container->GetGameObject());
}

}  // namespace Fireworks
