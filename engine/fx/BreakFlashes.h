#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/SceneService.h"

namespace Engine {

class Scene;

// The short, coloured light of each firework break: a point that lights its
// surroundings, the sky and the smoke for a moment and fades as the stars
// do. Whoever bursts something adds a flash; the sky, the scene's ambient
// light and the renderer read what is lit now. Reach it with
// scene.Service<BreakFlashes>().
class BreakFlashes : public SceneService {
public:
    struct Flash {
        glm::vec3 position{0.0f};
        glm::vec3 colour{1.0f};  // linear, 0..1
        float intensity = 1.0f;  // 1: a full break seen from the launch camera
        double start = 0.0;      // scene time it began
        float duration = 1.0f;   // seconds to fade out
    };

    explicit BreakFlashes(Scene& owner) : scene(owner) {}

    // A flash beginning now; a duration of 0 or less adds nothing.
    void Add(const glm::vec3& position, const glm::vec3& colour, float intensity, float duration);
    // The flashes still lit now, each with its intensity faded to this moment
    // (fast at first, like a real flash, then a tail). Drops the spent ones.
    std::vector<Flash> Lit();
    // The sum of colour times faded intensity of every lit flash: how much the
    // whole sky and the ambient light brighten now.
    glm::vec3 Glow();

private:
    Scene& scene;
    std::vector<Flash> flashes;
};

}  // namespace Engine
