#pragma once

#include <cstddef>

namespace Engine {
class Scene;
}

namespace BenchSupport {

// A sky of fireworks bursting at once: `fireworks` spherical bursts of
// `particlesEach` stars under gravity and drag, with colour and size over
// lifetime, spread over a wall of sky 60 units ahead of a camera at the origin
// (which this adds) looking along +z. The stars live long enough that none
// dies while measured. Returns the live particles.
std::size_t BuildBusySky(Engine::Scene& scene, int fireworks = 20, int particlesEach = 5000);

}  // namespace BenchSupport
