#pragma once

#include <initializer_list>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

class Random;

// A value that is either constant (min == max) or drawn uniformly from [min, max].
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float low, float high) : min(low), max(high) {}

    bool IsConstant() const { return min == max; }
    // Draws from the range; a constant uses no random number, so adding
    // variety somewhere does not shift every other draw.
    float Pick(Random& random) const;
};

// A colour that is either constant or a random blend between two colours
// (one random number per pick, so the blend stays on the line between them).
struct MinMaxColor {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};

    MinMaxColor() = default;
    MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {}
    MinMaxColor(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}

    bool IsConstant() const { return min == max; }
    glm::vec4 Pick(Random& random) const;
};

// Colour keys over 0..1, blended linearly, held at the ends. Without keys it
// is white, so a gradient left empty changes nothing it multiplies.
struct ColorGradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys;  // in increasing time

    ColorGradient() = default;
    ColorGradient(std::initializer_list<Key> list) : keys(list) {}
    static ColorGradient Constant(const glm::vec4& color) { return ColorGradient{{0.0f, color}}; }

    bool Empty() const { return keys.empty(); }
    glm::vec4 Evaluate(float t) const;
};

// Values over 0..1, blended linearly, held at the ends. Without keys it is 1.
struct FloatCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // in increasing time

    FloatCurve() = default;
    FloatCurve(std::initializer_list<Key> list) : keys(list) {}
    static FloatCurve Linear(float from, float to) { return FloatCurve{{0.0f, from}, {1.0f, to}}; }

    bool Empty() const { return keys.empty(); }
    float Evaluate(float t) const;
};

}  // namespace Engine
