#include "game/stages/SelectTubeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/StagesManager.h"
#include "game/stages/StripScreenButtons.h"
#include "game/stages/TutorialHand.h"

namespace Fireworks {

namespace {
FireworkCraftingData* ModelOf(const Engine::Transform* item) {
    return item ? item->GetGameObject().GetComponent<FireworkCraftingData>() : nullptr;
}
}  // namespace

void SelectTubeScreen::Awake() {
    if (!dragManager) return;
    dragManager->onSpawnItem.Add(*this, [this](Engine::Transform& item) { SpawnItem(item); });
    // Subscribed before the continue handler of Start, so the hand goes first.
    Engine::Ref<TutorialHand> hand = tutorialHand;
    dragManager->onCompleteDragItem.Add([hand](bool) {
        if (hand) hand->Complete();
    });

    ItemsDataBase& catalogue = ItemsDataBase::Instance();
    tubes.clear();
    for (auto& group : catalogue.tubes)
        for (ItemData& item : group.data) {
            item.RealIndex = catalogue.GetTubeIndex(static_cast<int>(tubes.size()));
            tubes.push_back(item);
        }
    dragManager->Init(tubes);
}

void SelectTubeScreen::Start() { BindStripScreen(*this); }

void SelectTubeScreen::OnEnable() {
    if (buttonContinue) buttonContinue->GetGameObject().SetActive(false);
}

void SelectTubeScreen::SpawnItem(Engine::Transform& _item) {
    if (FireworkCraftingData* model = ModelOf(&_item)) model->SetViewMode();
}

void SelectTubeScreen::ButtonContinue() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (!stagesManager || !dragManager) return;
    // The screen stays up through the camera blend: a second tap there must not start the crafting again.
    if (stagesManager->currentStage.Get() != stagesManager->selectTube.Get()) return;
    // Only a tube that carries a model can be crafted; without one there is nothing to go on with.
    FireworkCraftingData* model = ModelOf(dragManager->CurrentItem.Get());
    if (!model) return;
    stagesManager->SetCraftingData(model);
    const IndexPair index = ItemsDataBase::Instance().GetTubeIndex(dragManager->IndexCurrentItem);
    model->SetTubeIndex(index.group, index.item);
    stagesManager->StartNextCraftingStage();
    model->SetCraftMode();
}

void SelectTubeScreen::ButtonMenu() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (stagesManager) stagesManager->StartScreenStage();
}

}  // namespace Fireworks
