/*
 * Reads the cap position from the tube the drag manager currently holds; when a link in that chain
 * is unset, the spot stays where it was.
 */
#include "content/CapSpot.h"

#include "engine/core/GameObject.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks::Content {

void CapSpot::OnEnable() {
    if (!spot || !tubeDragManager || !tubeDragManager->CurrentItem) return;
    const auto* model = tubeDragManager->CurrentItem->GetGameObject().GetComponent<FireworkCraftingData>();
    if (model && model->capPosition) spot->SetPosition(model->capPosition->Position());
}

}  // namespace Fireworks::Content
