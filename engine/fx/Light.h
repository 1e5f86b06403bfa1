#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Scene;

// Whether and how a light casts shadows.
enum class EnLightShadows { NONE, HARD, SOFT };

// A directional light, like the sun or a lamp far away: it shines along its
// transform's Forward() everywhere in the scene. Position does not matter.
class Light : public Component {
public:
    glm::vec4 color{1.0f};   // RGB 0..1 (alpha unused); white by default
    float intensity = 1.0f;  // multiplies the colour; 1 by default, never below 0 when drawn
    // NONE by default. HARD gives crisp edges, SOFT filtered ones.
    EnLightShadows shadows = EnLightShadows::NONE;
    // How dark shadows are: 0 none, 1 the light fully blocked; 1 by default, used within [0, 1].
    float shadowStrength = 1.0f;

    // The direction the light travels, world space, unit length.
    glm::vec3 Direction() const;

    // The light that lights the scene: the first active-and-enabled one, depth
    // first over the roots; nullptr when there is none.
    static Light* Main(const Scene& scene);
};

}  // namespace Engine
