#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Fireworks {

class ItemDragManager;

// The drop zone: a UI rectangle (with a raycast-target graphic) that tells
// its drag manager whether a held pointer is over it.
class ItemFinishTrigger : public Engine::Component,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler {
public:
    Engine::Ref<ItemDragManager> dragManager;

    void Init(ItemDragManager* _dragManager);

    // Only a held pointer counts: a bare hover (click count 0) is no drop.
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;
};

}  // namespace Fireworks
