// What crafting gives back: the puff of a cup's powder landing, and the pop of a finished stir.
#include <cmath>
#include <cstddef>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

using namespace Synth;

// A soft, dusty breath: low-passed noise that blooms fast and settles, with
// a muffled thump under it as the heap takes the powder.
Clip MakePuff() {
    const float seconds = 0.32f;
    const int frames = Frames(seconds);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(57);
    Biquad dust(Biquad::Type::BAND_PASS, 900.0f, 0.6f);
    Oscillator thump;
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        if (i % 32 == 0) dust.Set(ExpSweep(t, seconds, 1400.0f, 500.0f));
        const float breath = AttackDecay(t, 0.012f, 0.07f);
        const float body = AttackDecay(t, 0.002f, 0.03f) * thump.Sine(ExpSweep(t, 0.08f, 140.0f, 70.0f));
        out[static_cast<std::size_t>(i)] = 0.9f * breath * dust.Process(noise.Pink()) + 0.5f * body;
    }
    RemoveMean(out);
    return FinishOneShot("Puff", std::move(out), seconds, 0.05f, -10.0f);
}

// A cork-like pop, then three bright bell notes climbing a major triad: done.
Clip MakeMixed() {
    const float seconds = 0.9f;
    Buffer out(static_cast<std::size_t>(Frames(seconds)), 0.0f);
    Noise noise(73);
    Oscillator pop;
    Biquad snap(Biquad::Type::BAND_PASS, 2200.0f, 1.2f);
    for (int i = 0; i < Frames(0.06f); ++i) {
        const float t = TimeOf(i);
        out[static_cast<std::size_t>(i)] +=
            AttackDecay(t, 0.001f, 0.012f) *
            (0.7f * pop.Sine(ExpSweep(t, 0.04f, 900.0f, 300.0f)) + 0.4f * snap.Process(noise.White()));
    }
    const std::vector<Partial> bell{{1.0f, 1.0f, 0.35f}, {2.0f, 0.35f, 0.18f}, {3.01f, 0.15f, 0.1f}};
    const float notes[] = {784.0f, 988.0f, 1175.0f};
    for (int n = 0; n < 3; ++n) Strike(out, Frames(0.07f + 0.09f * static_cast<float>(n)), notes[n], bell, 0.35f);
    out.resize(static_cast<std::size_t>(Frames(seconds)));
    RemoveMean(out);
    return FinishOneShot("Mixed", std::move(out), seconds, 0.15f, -8.0f);
}

}  // namespace Fireworks::Content::Sounds
