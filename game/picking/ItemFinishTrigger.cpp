/*
 * Turns pointer entry and exit into the drag manager's inTrigger flag: entry needs a non-zero
 * click count, while exit clears the flag whatever the count.
 */
#include "game/picking/ItemFinishTrigger.h"

#include "engine/ui/PointerEventData.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks {

void ItemFinishTrigger::Init(ItemDragManager* _dragManager) { dragManager = _dragManager; }

void ItemFinishTrigger::OnPointerEnter(Engine::PointerEventData& data) {
    if (data.clickCount != 0 && dragManager) dragManager->EnterInTrigger();
}

void ItemFinishTrigger::OnPointerExit(Engine::PointerEventData&) {
    if (dragManager) dragManager->ExitFromTrigger();
}

}  // namespace Fireworks
