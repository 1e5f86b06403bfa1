#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBlendTable.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {

class Camera;

// Drives the main camera from the virtual cameras. Put it on the main
// camera's object. Every LateUpdate it takes the live virtual camera
// (VirtualCamera::Highest) and, when that changes, blends from wherever the
// camera is at that moment, mid-blend included, to the new one: with the
// custom table's blend for the pair when one matches, else the default blend.
// The first camera it ever gets (or the first after a spell with none) is
// taken with a cut: there is no earlier virtual pose to blend from.
// Blends run in game time; the frame the change is seen counts as the
// blend's first step. The result is written to this object's transform and
// to its Camera's fieldOfView, with the scene's CameraKick on top while one
// rings. With no live camera, the camera is left alone.
class CameraBrain : public Component {
public:
    // A blend counts as done when it is within this many seconds of its end,
    // so that frame times that do not add up exactly still land on the end frame.
    static constexpr double END_TOLERANCE = 1e-5;

    // Used when the custom table has no entry for a change. Default: ease in-out over 2 s.
    const CameraBlendDefinition& DefaultBlend() const { return defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& value) { defaultBlend = value; }

    // The assigned custom blend table, or nullptr when none is assigned (the
    // default). An assigned table counts even when it has no entries.
    const CameraBlendTable* CustomBlends() const { return customBlends ? &*customBlends : nullptr; }
    void SetCustomBlends(CameraBlendTable table) { customBlends = std::move(table); }
    void ClearCustomBlends() { customBlends.reset(); }

    // The blend a change from the camera named fromName to toName would use.
    CameraBlendDefinition BlendBetween(std::string_view fromName, std::string_view toName) const;

    // The live virtual camera the brain follows or blends towards; empty when none.
    const Ref<VirtualCamera>& ActiveVirtualCamera() const { return live; }
    bool IsBlending() const { return blending; }
    // The pose given to the main camera this frame; before any virtual camera
    // (or with none live) the main camera's own pose.
    const CameraPose& CurrentPose() const { return currentPose; }

    // Raised in LateUpdate after the live camera changed and the new pose was
    // written: (incoming, outgoing); either may be empty (none, or destroyed).
    Event<Ref<VirtualCamera>, Ref<VirtualCamera>> onCameraActivated;

    void Awake() override;
    void LateUpdate() override;

private:
    CameraPose OwnPose();
    void WritePose();

    CameraBlendDefinition defaultBlend;
    std::optional<CameraBlendTable> customBlends;

    Ref<VirtualCamera> live;
    std::string liveName;  // for the table when the live camera is destroyed before the change is seen
    bool hasLive = false;

    bool blending = false;
    CameraPose blendFrom;
    CameraBlendDefinition blendUsed;
    double blendElapsed = 0.0;  // double: float sums of frame times drift off the end frame

    CameraPose currentPose;
    Ref<Camera> output;
};

}  // namespace Engine
