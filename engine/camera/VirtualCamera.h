#pragma once

#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

// A place the main camera can be: its own transform's pose, optionally turned
// to face a target, and a field of view. The CameraBrain follows the live one,
// the active-and-enabled camera with the highest priority. Keep virtual
// cameras on objects of their own, not on the main camera's object, which the
// brain moves.
class VirtualCamera : public Component {
public:
    ~VirtualCamera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    // When set and alive, the pose's rotation faces this transform's position
    // (world up kept up); otherwise the camera's own rotation is used. Empty by default.
    Ref<Transform> lookAt;
    // Degrees the view turns down from the look-at target, which then sits that
    // much above the middle of the picture: room for the ground under what is
    // followed. 0 by default; ignored without a target.
    float lookAtTilt = 0.0f;

    int Priority() const { return priority; }
    // Allowed at any time. A change (and each enabling) makes this the most
    // recent camera, which wins ties of priority. Default 0.
    void SetPriority(int value);

    // This frame's pose: the transform's world position and rotation (or the
    // look-at rotation) and fieldOfView.
    CameraPose Pose() const;

    // The live camera of a scene: among its active-and-enabled virtual
    // cameras, the one with the highest priority, the most recently changed
    // or enabled on a tie. nullptr when there is none.
    static VirtualCamera* Highest(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    int priority = 0;
    std::uint64_t stamp = 0;  // order of the last priority change or enabling
    bool listed = false;
};

}  // namespace Engine
