#pragma once

#include <cstddef>
#include <string>

namespace Engine {
class ObjectTemplate;
class Scene;
}  // namespace Engine

namespace Fireworks {
class ShelfShow;
}

namespace BenchSupport {

// The particles alive in the scene now, over all its systems.
std::size_t LiveParticles(const Engine::Scene& scene);

// The burst form whose copy holds the most particles half a second in, tried
// in the built game scene (which it ticks); nullptr without forms.
const Engine::ObjectTemplate* DensestForm(Engine::Scene& scene);
// The catalogue tube with the most filling steps; nullptr without tubes.
const Engine::ObjectTemplate* BusiestTube(Engine::Scene& scene);

// Every shelf of the built game scene holding the busiest tube, each of its
// fillings five copies (the largest count) of the densest form, and the
// storage screen open with its show ready to Play.
struct HeaviestShelf {
    Fireworks::ShelfShow* show = nullptr;  // nullptr when the scene lacks something (see error)
    int fireworks = 0;
    int fillingsEach = 0;
    int copiesPerBurst = 0;
    std::string error;
};
HeaviestShelf FillShelvesWithTheHeaviest(Engine::Scene& scene);

}  // namespace BenchSupport
