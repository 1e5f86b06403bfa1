/*
 * Follows the highest virtual camera and writes the resulting pose to the object's transform and
 * Camera. LateUpdate first settles a change of camera, then advances the blend or copies the
 * target pose, then writes it, and raises the event last. currentPose links the steps: it is the
 * result of one frame and the starting point of a blend that begins in the next.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraKick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

CameraBlendDefinition CameraBrain::BlendBetween(std::string_view fromName, std::string_view toName) const {
    if (customBlends)
        if (const CameraBlendDefinition* found = customBlends->Find(fromName, toName)) return *found;
    return defaultBlend;
}

void CameraBrain::Awake() { currentPose = OwnPose(); }

CameraPose CameraBrain::OwnPose() {
    if (!output) output = GetGameObject().GetComponent<Camera>();
    const Transform& t = GetTransform();
    return CameraPose{t.Position(), t.Rotation(), output ? output->fieldOfView : currentPose.fieldOfView};
}

void CameraBrain::WritePose() {
    Transform& t = GetTransform();
    glm::vec3 position = currentPose.position;
    glm::quat rotation = currentPose.rotation;
    GetScene().Service<CameraKick>().Apply(position, rotation);
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (!output) output = GetGameObject().GetComponent<Camera>();
    if (Camera* camera = output.Get()) camera->fieldOfView = currentPose.fieldOfView;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* next = VirtualCamera::Highest(GetScene());
    VirtualCamera* previous = live.Get();
    // A destroyed live camera leaves previous null, so with no successor the two pointers match;
    // hasLive still reveals the loss.
    const bool changed = next != previous || (!next && hasLive);
    Ref<VirtualCamera> outgoing;

    if (changed) {
        outgoing = live;
        if (previous) liveName = previous->GetGameObject().Name();
        const bool hadLive = hasLive;
        live = next;
        hasLive = next != nullptr;
        blending = false;
        if (next && hadLive) {
            const std::string& nextName = next->GetGameObject().Name();
            blendUsed = BlendBetween(liveName, nextName);
            if (blendUsed.Duration() > 0.0f) {
                blending = true;
                // currentPose does not include the kick, which WritePose adds to local copies, so
                // a blend does not start from a jolted view.
                blendFrom = currentPose;
                blendElapsed = 0.0;
            }
        }
        if (next) liveName = next->GetGameObject().Name();
    }

    if (!next) {
        currentPose = OwnPose();
    } else {
        const CameraPose target = next->Pose();
        if (blending) {
            blendElapsed += std::max(0.0, static_cast<double>(GetScene().GetTime().deltaTime));
            const double duration = blendUsed.Duration();
            // With a duration of 2, an elapsed time of 1.999995 already ends the blend on the
            // exact target.
            if (blendElapsed >= duration - END_TOLERANCE) {
                blending = false;
                currentPose = target;
            } else {
                currentPose =
                    CameraPose::Blend(blendFrom, target, blendUsed.Weight(static_cast<float>(blendElapsed / duration)));
            }
        } else {
            currentPose = target;
        }
        WritePose();
    }

    // Invoked last, so handlers that query the brain see the new camera and its pose.
    if (changed) onCameraActivated.Invoke(live, std::move(outgoing));
}

}  // namespace Engine
