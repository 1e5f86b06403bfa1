#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

struct LiveColliders;

// A shape on a GameObject that rays can strike. Only live colliders (active
// and enabled) are struck; the component's own enabled flag switches one off.
// A collider whose destruction was asked is still struck until the end of
// that frame, when the scene destroys it.
//
// Distances are measured along ray.direction, so they are world units for a
// unit direction, the kind Ray is meant to carry. A ray that starts inside a
// box or sphere does not strike it: the ray leaves that shape, it does not
// meet its surface.
class Collider : public Component {
public:
    ~Collider() override;

    // This shape alone: true when the ray strikes it at a distance in
    // [0, maxDistance], filling out with the nearest such point. out is left
    // alone on a miss. Works whether or not the collider is live.
    virtual bool Raycast(const Ray& ray, RaycastHit& out,
                         float maxDistance = std::numeric_limits<float>::infinity()) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    // The scene's list this collider is on, or nullptr; kept so that the
    // destructor does not have to reach the scene through a dying object.
    LiveColliders* listedIn = nullptr;
};

}  // namespace Engine
