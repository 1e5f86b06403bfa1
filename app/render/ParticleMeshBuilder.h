#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class ParticleSystem;
class Scene;
}  // namespace Engine

namespace App {

// A corner of a particle sprite or a trail ribbon, in world space.
struct ParticleVertex {
    glm::vec3 position;
    // x, y: where the corner sits on the shape, -1..1 (ribbons: x 0, y across);
    // z: a sprite's halo (quad size over star size), 0 for a ribbon;
    // w: how white-hot the core is.
    glm::vec4 shape;
    // Premultiplied colour; alpha is how much the particle hides what is
    // behind it (0 for light that is only added).
    glm::vec4 color;
};

// Turns every live particle system of a scene into one triangle list on the
// CPU: each visible particle a camera-facing quad around its glow, each trail
// a camera-facing ribbon through its kept points, head first, narrowing and
// fading towards the tail. The lists are reused from frame to frame, so once
// they have grown to the busiest frame, building allocates nothing.
class ParticleMeshBuilder {
public:
    // eye: the camera's position; right and up: its axes, world space, unit length;
    // layers: the systems drawn, by their layer's bit (see Camera::cullingMask).
    void Build(Engine::Scene& scene, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
               std::uint32_t layers = ~std::uint32_t{0});

    const std::vector<ParticleVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    std::size_t Sprites() const { return sprites; }
    std::size_t Ribbons() const { return ribbons; }

private:
    void AddSystem(const Engine::ParticleSystem& system, const glm::vec3& eye, const glm::vec3& right,
                   const glm::vec3& up);
    void AddTrail(const Engine::ParticleSystem& system, std::size_t particle, const glm::mat4* toWorld,
                  const glm::vec3& eye, float cover);

    std::vector<ParticleVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec3> points;  // one trail's points, head first
    std::vector<float> ages;        // and how far along the trail each is, 0..1
    std::size_t sprites = 0;
    std::size_t ribbons = 0;
};

}  // namespace App
