/*
 * Builds world-space triangles for the particles and trails of the systems whose layer is asked
 * for. Build empties the lists and passes each system to AddSystem, which first has AddTrail
 * append the ribbons and then appends a quad for each visible particle. All of them share one
 * vertex and one index list, so indices are offset by the vertices already there. The next Build
 * overwrites the result, so a caller must upload or draw it before building for another camera.
 */
#include "app/render/ParticleMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace App {

namespace {

// Below this a particle adds nothing an 8-bit screen can show.
constexpr float kInvisible = 1.0f / 512.0f;

// Strongest channel times alpha: a peak of 0.5 at alpha 0.002 gives 0.001, which is under
// kInvisible.
float Brightness(const glm::vec4& c) { return std::max(std::max(c.r, c.g), c.b) * c.a; }

}  // namespace

void ParticleMeshBuilder::Build(Engine::Scene& scene, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                                std::uint32_t layers) {
    vertices.clear();
    indices.clear();
    sprites = 0;
    ribbons = 0;
    for (const Engine::ParticleSystem* system : scene.Service<Engine::ParticleRegistry>().Systems()) {
        // The range is tested first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined.
        const bool seen = system->layer >= 0 && system->layer < 32 && ((layers >> system->layer) & 1u) != 0;
        if (seen && system->ParticleCount() > 0) AddSystem(*system, eye, right, up);
    }
}

void ParticleMeshBuilder::AddSystem(const Engine::ParticleSystem& system, const glm::vec3& eye, const glm::vec3& right,
                                    const glm::vec3& up) {
    const Engine::ParticleData& d = system.Particles();
    const bool local = system.simulationSpace == Engine::EnSimulationSpace::LOCAL;
    const glm::mat4 toWorld = system.SimulationToWorld();
    // Written into the vertex alpha, this lets covering and purely additive particles share one
    // premultiplied blend state and one draw.
    const float cover = system.render.blend == Engine::EnParticleBlend::ALPHA ? 1.0f : 0.0f;
    const float halo = std::max(system.render.halo, 1.0f);
    const float core = std::clamp(system.render.core, 0.0f, 1.0f);
    const bool trails = system.trail.enabled && !d.trailCount.empty();

    // Trails go in before the sprites, so within a system the sprites are drawn over them.
    if (trails)
        for (std::size_t i = 0; i < d.count; ++i) AddTrail(system, i, local ? &toWorld : nullptr, eye, cover);

    for (std::size_t i = 0; i < d.count; ++i) {
        // A lingering particle has only its trail left to draw.
        if (d.lingering[i]) continue;
        const glm::vec4 c = d.color[i];
        if (Brightness(c) < kInvisible || d.size[i] <= 0.0f) continue;
        glm::vec3 p(d.px[i], d.py[i], d.pz[i]);
        if (local) p = glm::vec3(toWorld * glm::vec4(p, 1.0f));
        // Half the quad's side: size 0.2 with halo 3 gives 0.3. Only the centre goes through the
        // system's transform, so its scale does not change the size.
        const float h = d.size[i] * 0.5f * halo;
        const glm::vec3 r = right * h, u = up * h;
        const glm::vec4 color(glm::vec3(c) * c.a, c.a * cover);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({p - r - u, {-1.0f, -1.0f, halo, core}, color});
        vertices.push_back({p + r - u, {1.0f, -1.0f, halo, core}, color});
        vertices.push_back({p + r + u, {1.0f, 1.0f, halo, core}, color});
        vertices.push_back({p - r + u, {-1.0f, 1.0f, halo, core}, color});
        // The corners run round from the lower left, and the two triangles share the diagonal from
        // 0 to 2.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
        ++sprites;
    }
}

void ParticleMeshBuilder::AddTrail(const Engine::ParticleSystem& system, std::size_t i, const glm::mat4* toWorld,
                                   const glm::vec3& eye, float cover) {
    const Engine::ParticleData& d = system.Particles();
    const Engine::ParticleTrail& trail = system.trail;
    // Each particle owns an equal run of slots in the trail arrays: 640 slots for 20 particles
    // make 32 each. Build skips systems without particles, which keeps the divisor from being
    // zero.
    const std::size_t stride = d.tx.size() / d.px.size();
    const std::size_t count = d.trailCount[i];
    if (count == 0) return;
    const float now = static_cast<float>(system.Clock());
    // The floor keeps the division for ages below from dividing by zero.
    const float keep = std::max(trail.lifetime, 1e-4f);
    points.clear();
    ages.clear();
    // The particle itself leads its trail while it lives.
    if (!d.lingering[i]) {
        points.emplace_back(d.px[i], d.py[i], d.pz[i]);
        ages.push_back(0.0f);
    }
    const std::size_t base = i * stride;
    for (std::size_t k = 0; k < count; ++k) {
        // Walks the ring back from the newest point: head 1, stride 8 and k 3 give slot 6. Adding
        // stride first keeps the unsigned subtraction from wrapping.
        const std::size_t slot = base + (d.trailHead[i] + stride - k) % stride;
        const glm::vec3 p(d.tx[slot], d.ty[slot], d.tz[slot]);
        // Points that coincide would give a segment without direction; a live particle often sits
        // on its newest trail point.
        if (!points.empty() && glm::length(p - points.back()) < 1e-4f) continue;
        points.push_back(p);
        ages.push_back(std::clamp((now - d.tTime[slot]) / keep, 0.0f, 1.0f));
    }
    if (points.size() < 2) return;
    if (toWorld)
        for (glm::vec3& p : points) p = glm::vec3(*toWorld * glm::vec4(p, 1.0f));

    // Capped because the age may have passed the lifetime while the trail lingers.
    const float life = std::min(d.age[i] / d.lifetime[i], 1.0f);
    glm::vec4 tint = trail.colorOverLifetime.Evaluate(life);
    if (trail.inheritParticleColor) tint *= d.lingering[i] ? d.startColor[i] : d.color[i];
    const float core = std::clamp(system.render.core, 0.0f, 1.0f) * 0.5f;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The direction runs between both neighbours; at either end the point stands in for the
        // missing one, leaving the single segment there.
        const glm::vec3 ahead = points[k == 0 ? 0 : k - 1];
        const glm::vec3 behind = points[k + 1 < n ? k + 1 : n - 1];
        glm::vec3 along = ahead - behind;
        // At right angles to both the trail and the line to the eye, so the ribbon turns its flat
        // side to the camera.
        glm::vec3 side = glm::cross(along, eye - points[k]);
        const float sideLength = glm::length(side);
        // A trail pointing straight at the eye has no side; zero folds the two vertices together
        // instead of dividing by nearly nothing.
        side = sideLength > 1e-8f ? side / sideLength : glm::vec3(0.0f);
        const float u = ages[k];
        const float width = trail.width * trail.widthOverTrail.Evaluate(u) * 0.5f;
        glm::vec4 c = tint * trail.colorOverTrail.Evaluate(u);
        // Fades alpha before the premultiplication below, so the colour fades with it.
        if (trail.fadeOut) c.a *= 1.0f - u;
        const glm::vec4 color(glm::vec3(c) * c.a, c.a * cover);
        vertices.push_back({points[k] - side * width, {0.0f, -1.0f, 0.0f, core}, color});
        vertices.push_back({points[k] + side * width, {0.0f, 1.0f, 0.0f, core}, color});
    }
    // Two vertices a point make n - 1 quads: with first 100 and k 2, a is 104 and the triangles
    // are 104, 105, 107 and 104, 107, 106.
    for (std::uint32_t k = 0; k + 1 < n; ++k) {
        const std::uint32_t a = first + 2 * k;
        for (std::uint32_t v : {a, a + 1, a + 3, a, a + 3, a + 2}) indices.push_back(v);
    }
    ++ribbons;
}

}  // namespace App
