#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/StringToHash.h"

namespace Engine {

class GameObject;

// The local values of a transform a clip can key.
enum class EnTransformProperty { POSITION, EULER_ROTATION, SCALE };

// Keys of one transform property of the animator's own object ("" path) or of a
// descendant named by a path of child names ("Spoon/Tip").
struct TransformCurve {
    std::string path;
    EnTransformProperty property = EnTransformProperty::POSITION;
    AnimationCurve<glm::vec3> curve;
};

// Keys of a float that lives outside the transform (a fade group's alpha). The
// clip only samples it; `setter` writes the value onto the object at `path`.
// `property` names the value so that two clips keying it cross-fade it.
struct PropertyCurve {
    std::string path;
    std::string property;
    AnimHash propertyId = 0;
    AnimationCurve<float> curve;
    std::function<void(GameObject& target, float value)> setter;
};

// A named moment of a clip; the animator calls what is bound to `id` each time
// playback crosses `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    AnimHash id = 0;
};

// One animation: curves and timed events over `Length()` seconds, played once
// (holding the last pose) or looped. Shared, read-only data once built: any
// number of controllers and animators may play the same clip.
class AnimationClip {
public:
    // A negative length is taken as 0 (a single pose).
    explicit AnimationClip(float length, bool loop = false);

    float Length() const { return length; }
    bool Loop() const { return loop; }

    void AddCurve(std::string path, EnTransformProperty property, AnimationCurve<glm::vec3> curve);
    void AddPropertyCurve(std::string path, std::string property, AnimationCurve<float> curve,
                          std::function<void(GameObject& target, float value)> setter);
    // `time` is clamped into [0, Length()]; events at one time fire in the order added.
    void AddEvent(float time, std::string name);

    const std::vector<TransformCurve>& TransformCurves() const { return transformCurves; }
    const std::vector<PropertyCurve>& PropertyCurves() const { return propertyCurves; }
    // In time order.
    const std::vector<AnimationEvent>& Events() const { return events; }

private:
    float length;
    bool loop;
    std::vector<TransformCurve> transformCurves;
    std::vector<PropertyCurve> propertyCurves;
    std::vector<AnimationEvent> events;
};

}  // namespace Engine
