#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace Engine::detail {

// The playing state of one sound: where it is in its clip and the 2 x 2 gains
// it is heard with now. A source owns one while it plays; when it stops, the
// AudioEngine takes it over to fade it out, so nothing ever cuts off mid-wave.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // frames into the clip, fractional
    // Output left from the clip's left and right, output right from left and
    // right. A mono clip reads the same sample as both.
    float gains[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool loop = false;

    // Adds `frames` stereo frames into out, reading the clip `step` frames
    // per output frame with linear interpolation (a loop reads its first
    // frame after its last, so the seam is seamless), and moves each gain
    // toward target by at most `slew` per frame, which keeps every start,
    // stop and volume change free of clicks. Returns false when a clip that
    // does not loop has ended; the voice is then spent.
    bool Mix(float* out, int frames, const float (&target)[4], double step, float slew);
    bool Silent() const { return gains[0] == 0.0f && gains[1] == 0.0f && gains[2] == 0.0f && gains[3] == 0.0f; }

private:
    // Mix over the clip's samples in whichever format it keeps them.
    template <class Sample>
    bool MixFrom(const Sample* data, float* out, int frames, const float (&target)[4], double step, float slew);
};

}  // namespace Engine::detail
