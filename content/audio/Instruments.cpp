/*
 * Adds short voices into a caller's buffer, so one sound can be layered from several calls on the
 * same buffer. The struck voices list their partials as pitch ratio, level and decay and leave the
 * ringing to Strike, while the held tone runs its own oscillators, filter and envelope. The
 * closing low-pass rewrites the buffer in place, so whatever is added after it stays unfiltered.
 */
#include "content/audio/Instruments.h"

#include <cstddef>
#include <vector>

namespace Fireworks::Content::Instruments {

using namespace Synth;

void NopeTone(Buffer& out, float at, float hz, float hold, float gain) {
    const int start = Frames(at);
    // The extra 0.08 s leaves room for the 0.06 s release: a hold of 0.2 s renders 0.28 s.
    const int frames = Frames(hold + 0.08f);
    // Only ever grows, so material already lying later in the buffer is kept. A start below zero
    // would break the indexing.
    if (out.size() < static_cast<std::size_t>(start + frames))
        out.resize(static_cast<std::size_t>(start + frames), 0.0f);
    Oscillator tri, square;
    Biquad lowPass(Biquad::Type::LOW_PASS, 1400.0f, 0.8f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        // The filter closes and the pitch sags a little: it sounds let down rather than angry.
        if (i % 32 == 0) lowPass.Set(ExpSweep(t, hold, 1400.0f, 650.0f));
        // The sag reaches 3% at the end of the hold: 400 Hz sinks to 388 Hz.
        const float f = hz * (1.0f - 0.03f * Smooth(t, 0.0f, hold));
        const float env = Adsr(t, 0.006f, 0.04f, 0.7f, hold, 0.06f);
        const float voice = 0.6f * tri.Triangle(f) + 0.4f * square.Square(f);
        out[static_cast<std::size_t>(start + i)] += gain * env * lowPass.Process(voice);
    }
}

// Each call draws the tick from the caller's noise, so successive coins differ and their order
// affects the result. Damping shortens only the modes: at 0.15 the lowest decays in 0.0135 s
// instead of 0.09 s, under an unchanged tick.
void Coin(Buffer& out, float at, float hz, float gain, Noise& noise, float damping) {
    // Inharmonic disc modes, the high ones dying first, over a tick of bright noise.
    const std::vector<Partial> modes = {{1.0f, 1.0f, 0.09f * damping},
                                        {1.48f, 0.5f, 0.07f * damping},
                                        {2.05f, 0.45f, 0.05f * damping},
                                        {2.72f, 0.25f, 0.035f * damping},
                                        {3.55f, 0.12f, 0.02f * damping}};
    const int start = Frames(at);
    Strike(out, start, hz, modes, gain * 0.5f, 0.0003f);
    Biquad bright(Biquad::Type::HIGH_PASS, 4000.0f, 0.7f);
    const int tick = Frames(0.008f);
    // Makes the tick fit however short the ring is.
    if (out.size() < static_cast<std::size_t>(start + tick)) out.resize(static_cast<std::size_t>(start + tick), 0.0f);
    for (int i = 0; i < tick; ++i)
        out[static_cast<std::size_t>(start + i)] +=
            0.3f * gain * bright.Process(noise.White()) * AttackDecay(TimeOf(i), 0.0002f, 0.0015f);
}

// At 2000 Hz the twin sits at 2007 Hz, so the pair beats seven times a second.
void Glass(Buffer& out, float at, float hz, float gain, float length) {
    // Nearly pure and long-ringing; the slightly detuned twin makes it shimmer.
    const std::vector<Partial> modes = {{1.0f, 1.0f, 0.5f * length},
                                        {1.0035f, 0.6f, 0.45f * length},
                                        {2.76f, 0.22f, 0.14f * length},
                                        {5.40f, 0.08f, 0.06f * length}};
    Strike(out, Frames(at), hz, modes, gain * 0.4f, 0.0005f);
}

void Bell(Buffer& out, float at, float hz, float gain) {
    // The close pair near the octave beats slowly, three times a second for a 1000 Hz bell.
    const std::vector<Partial> modes = {
        {1.0f, 1.0f, 0.45f}, {2.0f, 0.35f, 0.3f}, {2.003f, 0.2f, 0.28f}, {3.0f, 0.12f, 0.15f}, {4.2f, 0.06f, 0.08f}};
    Strike(out, Frames(at), hz, modes, gain * 0.4f, 0.0008f);
}

void LowPassAll(Buffer& buffer, float hz) {
    // A Q of 0.7071 keeps the response flat up to the cutoff, with no resonant peak.
    Biquad lowPass(Biquad::Type::LOW_PASS, hz, 0.7071f);
    for (float& sample : buffer) sample = lowPass.Process(sample);
}

}  // namespace Fireworks::Content::Instruments
