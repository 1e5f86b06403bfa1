#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/data/SaveData.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks {

class FireworkCraftingData;

// Builds a firework from its record, the way the shelves and the launch site
// both do: a fresh copy of the record's tube, then its cap at the tube's
// origin. Both copies arrive in later frames.
//
// `_wanted` is asked as each copy arrives: when it says no (the place was
// sold, the launch was reset or replaced) the copy is destroyed. `_onTube`
// gets the tube's model first, before the cap is asked for, to pose it.
// A record that names nothing in the catalogue, or a tube template without a
// model, builds nothing and writes one log line; the result is then false.
bool RebuildFirework(Engine::Scene& _scene, const SaveData& _record, std::function<bool()> _wanted,
                     std::function<void(FireworkCraftingData&)> _onTube);

}  // namespace Fireworks
