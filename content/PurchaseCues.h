#pragma once

#include <vector>

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks {
class ItemDragManager;
}

namespace Fireworks::Content {

struct UiArt;

// The window that asks once before money is spent on a strip item ("Unlock
// it?" with its price, Buy or Not now; an item out of reach is not asked
// about, the wallet refuses it as before), and the little celebration of an
// unlock: the cell bounces and sparks fly off it. Wires every given strip.
void AddPurchaseCues(Engine::Scene& scene, Engine::Transform& canvas, const UiArt& art,
                     const std::vector<ItemDragManager*>& strips);

}  // namespace Fireworks::Content
