#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/LookRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {

// Live virtual cameras of one scene, kept by OnEnable and OnDisable so the
// brain's per-frame choice walks a handful of cameras rather than the scene.
struct LiveCameras final : SceneService {
    explicit LiveCameras(Scene&) {}
    std::vector<VirtualCamera*> cameras;
    std::uint64_t lastStamp = 0;
};

}  // namespace

VirtualCamera::~VirtualCamera() { Unlist(); }

void VirtualCamera::SetPriority(int value) {
    if (value == priority) return;
    priority = value;
    stamp = ++GetScene().Service<LiveCameras>().lastStamp;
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
            if (lookAtTilt != 0.0f)
                pose.rotation = pose.rotation * glm::angleAxis(glm::radians(lookAtTilt), glm::vec3(1, 0, 0));
        }
    }
    return pose;
}

VirtualCamera* VirtualCamera::Highest(const Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : const_cast<Scene&>(scene).Service<LiveCameras>().cameras) {
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->stamp > best->stamp))
            best = camera;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    auto& registry = GetScene().Service<LiveCameras>();
    stamp = ++registry.lastStamp;
    if (!listed) {
        registry.cameras.push_back(this);
        listed = true;
    }
}

void VirtualCamera::OnDisable() { Unlist(); }

void VirtualCamera::Unlist() {
    if (!listed) return;
    auto& list = GetScene().Service<LiveCameras>().cameras;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    listed = false;
}

}  // namespace Engine
