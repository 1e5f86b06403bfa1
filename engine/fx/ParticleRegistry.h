#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneService.h"

namespace Engine {

class ParticleSystem;
class Scene;

// The particle systems of a scene that are active and enabled, in the order
// they became so; what a renderer walks to draw every particle in one batch.
class ParticleRegistry : public SceneService {
public:
    explicit ParticleRegistry(Scene&) {}

    const std::vector<ParticleSystem*>& Systems() const { return systems; }
    void Add(ParticleSystem* system) { systems.push_back(system); }
    void Remove(ParticleSystem* system) {
        const auto it = std::find(systems.begin(), systems.end(), system);
        if (it != systems.end()) systems.erase(it);
    }

private:
    std::vector<ParticleSystem*> systems;
};

}  // namespace Engine
