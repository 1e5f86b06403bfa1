#include "engine/fx/BreakFlashes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace Engine {

namespace {

// A bright instant and a tail: most of the light is gone in the first fifth.
float Fade(double age, float duration) {
    const float t = static_cast<float>(age) / duration;
    if (t < 0.0f || t >= 1.0f) return 0.0f;
    return std::exp(-5.0f * t) * (1.0f - t);
}

}  // namespace

void BreakFlashes::Add(const glm::vec3& position, const glm::vec3& colour, float intensity, float duration) {
    if (!(duration > 0.0f) || !(intensity > 0.0f)) return;
    flashes.push_back({position, colour, intensity, scene.GetTime().time, duration});
}

std::vector<BreakFlashes::Flash> BreakFlashes::Lit() {
    const double now = scene.GetTime().time;
    std::erase_if(flashes, [now](const Flash& f) { return now - f.start >= static_cast<double>(f.duration); });
    std::vector<Flash> lit;
    lit.reserve(flashes.size());
    for (Flash f : flashes) {
        f.intensity *= Fade(now - f.start, f.duration);
        if (f.intensity > 0.0f) lit.push_back(f);
    }
    return lit;
}

glm::vec3 BreakFlashes::Glow() {
    // Read every frame by the sky: no list is built for it.
    const double now = scene.GetTime().time;
    glm::vec3 sum(0.0f);
    for (const Flash& f : flashes) sum += f.colour * (f.intensity * Fade(now - f.start, f.duration));
    if (!flashes.empty() && sum == glm::vec3(0.0f))
        std::erase_if(flashes, [now](const Flash& f) { return now - f.start >= static_cast<double>(f.duration); });
    return sum;
}

}  // namespace Engine
