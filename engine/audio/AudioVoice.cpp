/*
 * Resamples a clip into a stereo buffer while easing the gains. Mix picks the sample format once
 * per call, and the MixFrom template then runs the loop for that type. Position and gains stay in
 * the voice between calls, so consecutive buffers join without a jump.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::detail {

namespace {

inline float ToFloat(float sample) { return sample; }
inline float ToFloat(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / 32767.0f); }

}  // namespace

bool AudioVoice::Mix(float* out, int frames, const float (&target)[4], double step, float slew) {
    if (clip->Format() == EnSampleFormat::INT16) return MixFrom(clip->Data16().data(), out, frames, target, step, slew);
    return MixFrom(clip->Data().data(), out, frames, target, step, slew);
}

template <class Sample>
bool AudioVoice::MixFrom(const Sample* data, float* out, int frames, const float (&target)[4], double step,
                         float slew) {
    const int length = clip->Samples();
    const int channels = clip->Channels();
    const double end = static_cast<double>(length);
    for (int f = 0; f < frames; ++f) {
        if (position >= end) return false;
        // A gain of 0 heading for 1 with slew 0.25 goes 0.25, 0.5, 0.75, 1 and stays there; slew
        // must not be negative, or the clamp bounds cross.
        for (int k = 0; k < 4; ++k) gains[k] += std::clamp(target[k] - gains[k], -slew, slew);

        const int i = static_cast<int>(position);
        const float frac = static_cast<float>(position - i);
        int j = i + 1;
        if (j >= length) j = loop ? 0 : -1;  // past the end of a one-shot is silence
        const Sample* a = data + static_cast<std::ptrdiff_t>(i) * channels;
        const float aLeft = ToFloat(a[0]);
        const float aRight = ToFloat(a[channels - 1]);
        float bLeft = 0.0f, bRight = 0.0f;
        if (j >= 0) {
            const Sample* b = data + static_cast<std::ptrdiff_t>(j) * channels;
            bLeft = ToFloat(b[0]);
            bRight = ToFloat(b[channels - 1]);
        }
        const float left = aLeft + (bLeft - aLeft) * frac;
        const float right = aRight + (bRight - aRight) * frac;
        out[2 * f] += gains[0] * left + gains[1] * right;
        out[2 * f + 1] += gains[2] * left + gains[3] * right;
        position += step;
        // The remainder handles a step longer than the clip: at length 100, position 99 plus step
        // 250 gives 349, which wraps to 49.
        if (loop && position >= end) position = std::fmod(position, end);
    }
    return loop || position < end;
}

}  // namespace Engine::detail
