#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderList.h"

namespace Engine::Physics {

const std::vector<Collider*>& LiveColliders(const Scene& scene) {
    // Making the (empty) list on first use is not a visible change to the scene.
    return const_cast<Scene&>(scene).Service<Engine::LiveColliders>().colliders;
}

bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& out, float maxDistance) {
    RaycastHit best;
    bool found = false;
    for (const Collider* collider : LiveColliders(scene)) {
        RaycastHit hit;
        // Each later strike must beat the nearest so far, so the limit shrinks as we go.
        if (collider->Raycast(ray, hit, found ? best.distance : maxDistance) &&
            (!found || hit.distance < best.distance)) {
            best = hit;
            found = true;
        }
    }
    out = best;
    return found;
}

}  // namespace Engine::Physics
