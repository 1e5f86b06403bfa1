#include "game/stages/SelectCapScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/data/CraftingStep.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StagesManager.h"
#include "game/stages/StripScreenButtons.h"

namespace Fireworks {

void SelectCapScreen::Start() { BindStripScreen(*this); }

void SelectCapScreen::OnEnable() {
    if (buttonContinue) buttonContinue->GetGameObject().SetActive(false);
    // Shown only while a crafting model is at its cap step; elsewhere the old strip stays.
    if (!stagesManager || !dragManager || !stagesManager->CraftingData) return;
    const int step = stagesManager->currentCraftingStep;
    if (step < 0 || step >= stagesManager->CraftingData->GetStepsCount()) return;

    const CapData& capData = stagesManager->GetCurrentCapData();
    caps.clear();
    if (capData.type == EnCapType::UNIQUE) {
        caps.push_back(capData.cap);
    } else {
        ItemsDataBase& catalogue = ItemsDataBase::Instance();
        for (auto& group : catalogue.caps)
            for (ItemData& item : group.data) {
                item.RealIndex = catalogue.GetCapIndex(static_cast<int>(caps.size()));
                caps.push_back(item);
            }
    }
    dragManager->Init(caps);
}

void SelectCapScreen::ButtonContinue() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (!stagesManager || !dragManager || !stagesManager->CraftingData || !dragManager->CurrentItem) return;
    // As on the tube screen: a second tap during the blend must not skip the next step.
    if (!dynamic_cast<StageSelectCap*>(stagesManager->currentStage.Get())) return;
    const IndexPair index = ItemsDataBase::Instance().GetCapIndex(dragManager->IndexCurrentItem);
    stagesManager->CraftingData->SetCapIndex(index.group, index.item);
    // Part of the tube from now on: it flies and is destroyed with it.
    if (tubeDragManager && tubeDragManager->CurrentItem)
        dragManager->CurrentItem->SetParent(tubeDragManager->CurrentItem.Get(), true);
    stagesManager->StartNextCraftingStage();
}

void SelectCapScreen::ButtonMenu() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartScreenStage();
}

}  // namespace Fireworks
