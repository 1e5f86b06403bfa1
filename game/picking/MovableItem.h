#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Fireworks {

// On the root of every draggable model: where the pointer holds it and which
// of its points must sit on the crafting position.
class MovableItem : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> grippingPosition;
    // A direct child of the root.
    Engine::Ref<Engine::Transform> craftingPosition;

    // World offset from the grip anchor to the root; zero without an anchor.
    glm::vec3 GetGrippingOffset() const;
    // Added to the crafting position so that the anchor, not the root, lands on it.
    glm::vec3 GetCraftingOffset() const;
};

}  // namespace Fireworks
