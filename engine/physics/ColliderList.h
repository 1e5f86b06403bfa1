#pragma once

#include <vector>

#include "engine/core/SceneService.h"

namespace Engine {

class Collider;
class Scene;

// Colliders of one scene between their OnEnable and OnDisable, so that a ray
// walks the handful that can be struck rather than the whole scene.
struct LiveColliders final : SceneService {
    explicit LiveColliders(Scene&) {}
    std::vector<Collider*> colliders;
};

}  // namespace Engine
