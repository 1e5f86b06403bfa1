#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Engine {

// Keyframes of one value over time, read back with linear interpolation.
// T is float or glm::vec3 (anything with + - and * float).
template <class T>
class AnimationCurve {
public:
    struct Key {
        float time;
        T value;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> initial) {
        for (const Key& key : initial) AddKey(key.time, key.value);
    }

    // Keeps the keys in time order; a key at a time already keyed replaces that key.
    void AddKey(float time, const T& value) {
        auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
        if (at != keys.end() && at->time == time)
            at->value = value;
        else
            keys.insert(at, Key{time, value});
    }

    // Linear between the keys around `time`; the first key's value before it and
    // the last key's after it; T{} for a curve without keys.
    T Evaluate(float time) const {
        if (keys.empty()) return T{};
        if (time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
        const Key& b = *after;
        const Key& a = *(after - 1);
        const float f = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * f;
    }

    const std::vector<Key>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

private:
    std::vector<Key> keys;
};

}  // namespace Engine
