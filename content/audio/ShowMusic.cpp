// The shelf show's track: 120 beats a minute, eight bars in a loop. A
// kick on every beat (the launches and bursts fall on them), a hat between,
// a bass walking the chords and a soft pad over it, festive and plain.
#include <cmath>
#include <cstddef>
#include <string>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;

constexpr float kBeat = 0.5f;
constexpr int kBars = 8;
constexpr float kLoopSeconds = kBeat * 4.0f * kBars;

float Hz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

void Kick(Buffer& out, float at) {
    Oscillator body;
    const int start = Frames(at);
    for (int i = 0; i < Frames(0.35f); ++i) {
        const float t = TimeOf(i);
        const float s = body.Sine(ExpSweep(t, 0.12f, 150.0f, 48.0f)) * AttackDecay(t, 0.002f, 0.12f);
        out[static_cast<std::size_t>(start + i) % out.size()] += 0.9f * s;
    }
}

void Hat(Buffer& out, float at, Noise& noise) {
    Biquad tone(Biquad::Type::HIGH_PASS, 7000.0f, 0.7071f);
    const int start = Frames(at);
    for (int i = 0; i < Frames(0.06f); ++i)
        out[static_cast<std::size_t>(start + i) % out.size()] +=
            0.12f * tone.Process(noise.White()) * AttackDecay(TimeOf(i), 0.001f, 0.018f);
}

void Note(Buffer& out, float at, float length, float hz, float gain, bool bright) {
    Oscillator a, b(0.3f);
    OnePole soften(bright ? 2400.0f : 900.0f);
    const int start = Frames(at);
    for (int i = 0; i < Frames(length + 0.3f); ++i) {
        const float t = TimeOf(i);
        const float env = Adsr(t, bright ? 0.01f : 0.25f, 0.2f, 0.7f, length, 0.3f);
        const float raw = bright ? a.Saw(hz) : 0.5f * (a.Triangle(hz) + b.Triangle(hz * 1.005f));
        out[static_cast<std::size_t>(start + i) % out.size()] += gain * env * soften.LowPass(raw);
    }
}

}  // namespace

Clip MakeShowMusic() {
    Buffer out(static_cast<std::size_t>(Frames(kLoopSeconds)), 0.0f);
    Noise noise(700);
    // I - V - vi - IV in C, twice: roots in semitones from A4.
    const int roots[kBars] = {-9, -2, 0, -4, -9, -2, 0, -4};
    const int thirds[kBars] = {4, 4, 3, 4, 4, 4, 3, 4};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barAt = static_cast<float>(bar) * 4.0f * kBeat;
        const int root = roots[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const float at = barAt + static_cast<float>(beat) * kBeat;
            Kick(out, at);
            Hat(out, at + 0.5f * kBeat, noise);
            // The bass on the root, an octave jump on the off-beat of beats two and four.
            Note(out, at, 0.4f * kBeat, Hz(root - 24), 0.35f, true);
            if (beat % 2 == 1) Note(out, at + 0.5f * kBeat, 0.3f * kBeat, Hz(root - 12), 0.2f, true);
        }
        for (const int step : {0, thirds[bar], 7}) Note(out, barAt, 4.0f * kBeat, Hz(root + step), 0.3f, false);
    }
    // Every note that rang past the end was folded onto the start, so the loop is seamless as it stands.
    RemoveMean(out);
    Normalise(out, -6.0f);
    return ToClip(std::string(SHOW_MUSIC), out);
}

}  // namespace Fireworks::Content::Sounds
