/*
 * Builds a clip's curve and event lists, taking names, curves and setters by value and moving them
 * in; the events stay sorted by time, so playback can fire them in list order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

namespace Engine {

AnimationClip::AnimationClip(float clipLength, bool looping) : length(std::max(clipLength, 0.0f)), loop(looping) {}

void AnimationClip::AddCurve(std::string path, EnTransformProperty property, AnimationCurve<glm::vec3> curve) {
    transformCurves.push_back(TransformCurve{std::move(path), property, std::move(curve)});
}

void AnimationClip::AddPropertyCurve(std::string path, std::string property, AnimationCurve<float> curve,
                                     std::function<void(GameObject& target, float value)> setter) {
    // Hashed before the push, because the call below moves `property` away.
    const AnimHash id = StringToHash(property);
    propertyCurves.push_back(
        PropertyCurve{std::move(path), std::move(property), id, std::move(curve), std::move(setter)});
}

void AnimationClip::AddEvent(float time, std::string name) {
    // The constructor keeps `length` at 0 or above, so the clamp's range is valid.
    const float at = std::clamp(time, 0.0f, length);
    auto after =
        std::upper_bound(events.begin(), events.end(), at, [](float t, const AnimationEvent& e) { return t < e.time; });
    const AnimHash id = StringToHash(name);
    events.insert(after, AnimationEvent{at, std::move(name), id});
}

}  // namespace Engine
