/*
 * Connects the three main menu buttons to their handlers, which either change the stage through
 * the stages manager or show a window. Each button is optional, and without a stages manager the
 * stage buttons only make their sound.
 */
#include "game/menus/StartScreen.h"

#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void StartScreen::Start() {
    // Takes the handler as a member pointer, so the null test and the binding are written once for
    // all three buttons.
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (StartScreen::*handler)()) {
        if (button) button->onClick.Add(*this, [this, handler] { (this->*handler)(); });
    };
    bind(buttonStart, &StartScreen::ButtonStart);
    bind(buttonSettings, &StartScreen::ButtonSettings);
    bind(buttonStorage, &StartScreen::ButtonStorage);
}

void StartScreen::ButtonStart() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // A crafted firework goes onto a shelf after its launch, so crafting needs a free place.
    if (storage && !storage->HasEmptyPlace()) {
        // Returns before any stage change, so the menu stays behind the window. Without a storage
        // reference this check is skipped and crafting starts.
        Tamber::UI::UIManager::ShowWindow(notPlaceWindow);
        return;
    }
    if (stagesManager) stagesManager->StartStage(stagesManager->selectTube.Get());
}

void StartScreen::ButtonSettings() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    Tamber::UI::UIManager::ShowWindow(settingsWindow);
}

void StartScreen::ButtonStorage() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartStage(stagesManager->storageScreenStage.Get());
}

}  // namespace Fireworks
