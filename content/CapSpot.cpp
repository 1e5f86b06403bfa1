#include "content/CapSpot.h"

#include "engine/core/GameObject.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks::Content {

void CapSpot::OnEnable() {
    if (!spot || !tubeDragManager || !tubeDragManager->CurrentItem) return;
    if (Engine::Transform* top = tubeDragManager->CurrentItem->Find("CapPoint")) spot->SetPosition(top->Position());
}

}  // namespace Fireworks::Content
