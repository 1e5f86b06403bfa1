#pragma once

#include <algorithm>

namespace Engine {

enum class EnCameraBlendStyle {
    CUT,          // the new camera is taken at once
    EASE_IN_OUT,  // smoothstep: starts and ends at rest, half way at half time
    LINEAR,
};

// How the brain goes from one virtual camera to the next. The default, an
// ease in-out over 2 seconds, is the brain's default blend.
struct CameraBlendDefinition {
    EnCameraBlendStyle style = EnCameraBlendStyle::EASE_IN_OUT;
    float time = 2.0f;  // seconds of game time; unused by CUT

    // Seconds the blend lasts: 0 for a cut and for a time that is not positive
    // (which therefore also acts as a cut).
    float Duration() const { return style == EnCameraBlendStyle::CUT || !(time > 0.0f) ? 0.0f : time; }

    // Share of the way to the new camera at a fraction of the duration; the
    // fraction is clamped to [0, 1], and 0 and 1 map to exactly 0 and 1.
    float Weight(float fraction) const {
        const float t = std::clamp(fraction, 0.0f, 1.0f);
        switch (style) {
            case EnCameraBlendStyle::CUT:
                return 1.0f;
            case EnCameraBlendStyle::LINEAR:
                return t;
            case EnCameraBlendStyle::EASE_IN_OUT:
                break;
        }
        return t * t * (3.0f - 2.0f * t);
    }
};

}  // namespace Engine
