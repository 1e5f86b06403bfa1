#include "game/stages/StageSelectCap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks {

void StageSelectCap::EnableStage(float _delayShowingUI) {
    Stage::EnableStage(_delayShowingUI);
    // The tube is shown whole while the cap is chosen.
    if (!tubeDragManager || !tubeDragManager->CurrentItem) return;
    if (auto* model = tubeDragManager->CurrentItem->GetGameObject().GetComponent<FireworkCraftingData>())
        model->SetViewMode();
}

}  // namespace Fireworks
