/*
 * Derives a model's placement offsets from its anchors: a crafting anchor at local (0, 2, 0) gives
 * (0, -2, 0).
 */
#include "game/picking/MovableItem.h"

namespace Fireworks {

glm::vec3 MovableItem::GetGrippingOffset() const {
    if (!grippingPosition) return glm::vec3(0.0f);
    return GetTransform().Position() - grippingPosition->Position();
}

glm::vec3 MovableItem::GetCraftingOffset() const {
    if (!craftingPosition) return glm::vec3(0.0f);
    return -craftingPosition->LocalPosition();
}

}  // namespace Fireworks
