#include "engine/camera/CameraPose.h"

namespace Engine {

CameraPose CameraPose::Blend(const CameraPose& a, const CameraPose& b, float weight) {
    // Exact ends: a finished blend must sit on its camera, not a rounding away from it.
    if (!(weight > 0.0f)) return a;
    if (weight >= 1.0f) return b;
    CameraPose out;
    out.position = a.position + (b.position - a.position) * weight;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, weight));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * weight;
    return out;
}

}  // namespace Engine
