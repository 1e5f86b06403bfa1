/*
 * Expands a 64-bit seed into four state words and derives every draw from the 32-bit stream they
 * produce. Float draws use up one word each, while the sphere and circle draws retry until a point
 * fits and so use a varying number. Adding, dropping or reordering a draw therefore changes the
 * results of later ones.
 */
#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Engine {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t state = seed;
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(state);
        s[i] = static_cast<std::uint32_t>(v);
        s[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215/16777216, so
// rounding cannot reach 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, since the full int range would overflow. With min 5 and
    // maxExclusive 8 the span is 3, and a draw of 0x80000000 picks 1, giving 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the bias below 2^-32 without a rejection loop.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::Range(float min, float max) {
    // As floats, both the largest draws and the divisor round to 2^32, so u can be exactly 1.
    const float u = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
    return min + (max - min) * u;
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: the order of a call's arguments differs between compilers.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const glm::vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Points too near the centre are redrawn, which also rules out dividing by zero.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace Engine
