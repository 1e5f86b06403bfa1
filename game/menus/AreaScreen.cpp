/*
 * Routes taps on the area screen. An entry hands itself to SelectArea, which moves the current
 * mark and passes the chosen area on to the stage, while the two buttons leave for another stage.
 * The entries live in the stage's areaViews, where the position of an entry is its area index, so
 * this screen keeps no list of its own.
 */
#include "game/menus/AreaScreen.h"

#include "framework/audio/AudioManager.h"
#include "game/menus/AreaView.h"
#include "game/menus/StageAreaScreen.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void AreaScreen::Start() {
    if (buttonMenu) buttonMenu->onClick.Add(*this, [this] { ButtonMenu(); });
    if (buttonStorage) buttonStorage->onClick.Add(*this, [this] { ButtonStorage(); });
    if (!stageAreaScreen) return;
    // The entry of what is loaded: a stored index that names no entry shows area 0.
    const int current = stageAreaScreen->GetShownAreaIndex();
    for (std::size_t i = 0; i < stageAreaScreen->areaViews.size(); ++i)
        if (AreaView* view = stageAreaScreen->areaViews[i].Get()) view->UpdateView(static_cast<int>(i) == current);
}

void AreaScreen::SelectArea(AreaView& _view) {
    if (!stageAreaScreen) return;
    for (std::size_t i = 0; i < stageAreaScreen->areaViews.size(); ++i) {
        AreaView* view = stageAreaScreen->areaViews[i].Get();
        if (!view) continue;
        // Runs for every entry, so the old mark goes in the same pass that sets the new one.
        view->UpdateView(view == &_view);
        if (view == &_view) stageAreaScreen->SetCurrentAreaIndex(static_cast<int>(i));
    }
    // Outside the loop: an entry missing from areaViews still gets its area loaded, but no index
    // is stored for it.
    stageAreaScreen->SelectArea(_view.data.model, _view.data.ambientKey);
}

void AreaScreen::ButtonMenu() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartScreenStage();
}

void AreaScreen::ButtonStorage() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartStage(stagesManager->storageScreenStage.Get());
}

}  // namespace Fireworks
