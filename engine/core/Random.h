#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The one source of randomness (xoshiro128**). The same seed gives the same
// sequence on every compiler and platform, unlike std distributions.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED'F1E5ULL) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform in [0, 1).
    float Value();
    // Uniform in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);
    // Uniform inside the unit sphere / unit disc.
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    std::uint32_t s[4];
};

}  // namespace Engine
