#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// An endless plane through the object's world position, facing its Up().
// Two-sided: a ray strikes it from either side, and the hit's normal is the
// face it came from (Up() from above, -Up() from below), so ground stays
// solid to a camera that dips under it. A ray lying in the plane misses.
class PlaneCollider : public Collider {
public:
    bool Raycast(const Ray& ray, RaycastHit& out,
                 float maxDistance = std::numeric_limits<float>::infinity()) const override;
};

}  // namespace Engine
