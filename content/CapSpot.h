#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Fireworks {
class ItemDragManager;
}

namespace Fireworks::Content {

// Tubes differ in height, so the point a dropped cap glides to is moved onto
// the cap position of the tube being crafted whenever the cap screen shows.
class CapSpot : public Engine::Component {
public:
    Engine::Ref<ItemDragManager> tubeDragManager;
    Engine::Ref<Engine::Transform> spot;

    void OnEnable() override;
};

}  // namespace Fireworks::Content
