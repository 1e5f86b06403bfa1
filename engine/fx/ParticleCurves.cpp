/*
 * Evaluates curves and gradients through one shared key search, and draws values from ranges,
 * taking a random number only when the ends differ.
 */
#include "engine/fx/ParticleCurves.h"

#include <glm/common.hpp>

#include "engine/core/Random.h"

namespace Engine {

namespace {

// Shared by both key kinds: the two keys around t and the blend between them.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The strict test lets the later of two keys at the same time win at that time, which
        // makes a clean step.
        if (t < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives 0.25, a quarter of the way.
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys.back());
}

}  // namespace

float MinMaxFloat::Pick(Random& random) const { return IsConstant() ? min : random.Range(min, max); }

glm::vec4 MinMaxColor::Pick(Random& random) const {
    if (IsConstant()) return min;
    return glm::mix(min, max, random.Value());
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    return Blend(keys, t, glm::vec4(1.0f), [](const Key& k) { return k.color; });
}

float FloatCurve::Evaluate(float t) const {
    return Blend(keys, t, 1.0f, [](const Key& k) { return k.value; });
}

}  // namespace Engine
