#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/camera/LookRotation.h"
#include "engine/core/GameObject.h"

namespace Engine {

namespace {

// Live virtual cameras of every scene, kept by OnEnable and OnDisable so the
// brain's per-frame choice walks a handful of cameras rather than the scene.
// An entry never outlives its camera: OnDisable runs before destruction, and
// the destructor unlists as a last resort. Never freed, so that a camera
// outliving static destruction (a scene held in a static) still finds it.
std::vector<VirtualCamera*>& LiveList() {
    static auto* list = new std::vector<VirtualCamera*>();
    return *list;
}

std::uint64_t NextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

VirtualCamera::~VirtualCamera() { Unlist(); }

void VirtualCamera::SetPriority(int value) {
    if (value == priority) return;
    priority = value;
    stamp = NextStamp();
}

CameraPose VirtualCamera::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose{own.Position(), own.Rotation(), fieldOfView};
    if (const Transform* target = lookAt.Get()) {
        const glm::vec3 toTarget = target->Position() - pose.position;
        if (glm::length(toTarget) > 1e-5f) {
            // Straight above or below, world up says nothing about roll: screen up follows the
            // camera's heading, its own up or (when that is vertical too) its forward.
            const glm::vec3 direction = glm::normalize(toTarget);
            auto parallel = [&](const glm::vec3& axis) { return glm::length(glm::cross(axis, direction)) < 1e-3f; };
            glm::vec3 up(0.0f, 1.0f, 0.0f);
            if (parallel(up)) up = parallel(own.Up()) ? own.Forward() : own.Up();
            pose.rotation = LookRotation(direction, up);
        }
    }
    return pose;
}

VirtualCamera* VirtualCamera::Highest(const Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : LiveList()) {
        if (&camera->GetScene() != &scene) continue;
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->stamp > best->stamp))
            best = camera;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    stamp = NextStamp();
    if (!listed) {
        LiveList().push_back(this);
        listed = true;
    }
}

void VirtualCamera::OnDisable() { Unlist(); }

void VirtualCamera::Unlist() {
    if (!listed) return;
    auto& list = LiveList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    listed = false;
}

}  // namespace Engine
