// The spoon going once round through the powder.
#include <cmath>
#include <cstddef>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

using namespace Synth;

// A soft gritty swish that swells and fades with the spoon's round, its
// colour sweeping up and back down as the bowl turns, with grains ticking in it.
Clip MakeStir() {
    const float seconds = 0.42f;
    const int frames = Frames(seconds);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(41);
    Biquad sand(Biquad::Type::BAND_PASS, 1500.0f, 0.9f);
    Biquad body(Biquad::Type::LOW_PASS, 500.0f, 0.7071f);
    OnePole soften(6000.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        const float round = std::sin(kTwoPi * 0.5f * t / seconds);  // 0 -> 1 -> 0 over the clip
        if (i % 32 == 0) sand.Set(1200.0f + 1800.0f * round);
        const float swell = round * round;
        const float grit = soften.LowPass(sand.Process(noise.White()));
        out[static_cast<std::size_t>(i)] = swell * (0.6f * grit + 0.5f * body.Process(noise.White()));
    }
    for (int g = 0; g < 90; ++g) {
        const int at = noise.Int(0, frames - Frames(0.004f));
        Biquad tone(Biquad::Type::BAND_PASS, noise.Range(2500.0f, 5500.0f), 1.5f);
        const float level = 0.25f * noise.Uniform();
        for (int i = 0; i < Frames(0.003f); ++i)
            out[static_cast<std::size_t>(at + i)] +=
                level * tone.Process(noise.White()) * AttackDecay(TimeOf(i), 0.0002f, 0.0007f);
    }
    RemoveMean(out);
    return FinishOneShot("Stir", std::move(out), seconds, 0.06f, -9.0f);
}

}  // namespace Fireworks::Content::Sounds
