#pragma once

#include <limits>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Scene;
class Collider;

namespace Physics {

// The nearest strike of the ray on the scene's live colliders, at a distance
// in [0, maxDistance]. On a miss it returns false and out is reset to an
// empty hit. Of colliders struck at exactly the same distance, any one may
// be reported.
bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& out,
             float maxDistance = std::numeric_limits<float>::infinity());

// The scene's live colliders, in no particular order.
const std::vector<Collider*>& LiveColliders(const Scene& scene);

}  // namespace Physics

}  // namespace Engine
