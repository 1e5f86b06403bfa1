// Button taps, the refusal and the currency sounds: short, and heard often,
// so they are kept soft and their tails short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/audio/Instruments.h"
#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;
using namespace Instruments;

// Peaks chosen so these land together near -20 dBFS RMS, under the bigger
// sounds: a ringing or held sound gets a lower peak than a click. The add
// sounds play once per arriving icon and pile up, so they sit lower still.
constexpr float kTapPeakDb = -5.0f;
constexpr float kCoinPeakDb = -4.0f;
constexpr float kRingingPeakDb = -6.0f;
constexpr float kHeldPeakDb = -9.0f;
constexpr float kStackingPeakDb = -7.0f;
constexpr float kStackingRingPeakDb = -9.0f;

// A wooden bead with a bubble's upward chirp; `pitch` scales every frequency.
Clip Tap(std::string name, float pitch, std::uint64_t seed) {
    const int frames = Frames(0.11f);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Oscillator body;
    Noise noise(seed);
    Biquad click(Biquad::Type::BAND_PASS, 3200.0f * pitch, 1.2f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        const float hz = ExpSweep(t, 0.012f, 560.0f * pitch, 820.0f * pitch);
        const float tick = click.Process(noise.White()) * AttackDecay(t, 0.0003f, 0.0015f);
        out[static_cast<std::size_t>(i)] = 0.8f * body.Sine(hz) * AttackDecay(t, 0.0015f, 0.020f) + 0.25f * tick;
    }
    Strike(out, 0, 1900.0f * pitch, {{1.0f, 0.3f, 0.006f}, {1.53f, 0.12f, 0.004f}}, 1.0f, 0.0004f);
    return FinishOneShot(std::move(name), std::move(out), 0.11f, 0.02f, kTapPeakDb);
}

}  // namespace

Clip MakeTapButton() { return Tap("TapButton", 1.0f, 11); }

Clip MakeTapButtonBack() { return Tap("TapButtonBack", 0.8f, 12); }

Clip MakeActionNotPossible() {
    Buffer out;
    NopeTone(out, 0.0f, 349.0f, 0.09f, 1.0f);
    NopeTone(out, 0.13f, 262.0f, 0.13f, 1.0f);
    return FinishOneShot("ActionNotPossible", std::move(out), 0.4f, 0.05f, kHeldPeakDb);
}

// Coins handed over: three clinks, each lower and softer than the last.
Clip MakeSpentMoney() {
    Buffer out;
    Noise noise(21);
    Coin(out, 0.0f, 2640.0f, 1.0f, noise);
    Coin(out, 0.06f, 2480.0f, 0.75f, noise);
    Coin(out, 0.115f, 2330.0f, 0.55f, noise);
    return FinishOneShot("SpentMoney", std::move(out), 0.45f, 0.15f, kCoinPeakDb);
}

// Coins bursting out: a soft pop and a quick scatter of clinks.
Clip MakeSpawnMoney() {
    Buffer out(static_cast<std::size_t>(Frames(0.6f)), 0.0f);
    Noise noise(22);
    Oscillator pop;
    Biquad air(Biquad::Type::BAND_PASS, 1800.0f, 1.0f);
    for (int i = 0; i < Frames(0.08f); ++i) {
        const float t = TimeOf(i);
        const float body = pop.Sine(ExpSweep(t, 0.04f, 400.0f, 900.0f)) * AttackDecay(t, 0.003f, 0.018f);
        out[static_cast<std::size_t>(i)] +=
            0.4f * body + 0.2f * air.Process(noise.White()) * AttackDecay(t, 0.002f, 0.015f);
    }
    const float times[] = {0.02f, 0.055f, 0.1f, 0.14f, 0.19f, 0.25f};
    float gain = 1.0f;
    for (float time : times) {
        const float at = time + noise.Range(0.0f, 0.01f);
        const float hz = noise.Range(2200.0f, 3400.0f);
        Coin(out, at, hz, gain, noise, 0.8f);
        gain *= 0.87f;
    }
    return FinishOneShot("SpawnMoney", std::move(out), 0.6f, 0.2f, kCoinPeakDb);
}

// One coin landing in the counter, with a glint above it.
Clip MakeAddMoney() {
    Buffer out;
    Noise noise(23);
    Coin(out, 0.0f, 2637.0f, 1.0f, noise, 0.8f);
    Strike(out, 0, 5274.0f, {{1.0f, 0.15f, 0.02f}}, 1.0f);
    return FinishOneShot("AddMoney", std::move(out), 0.25f, 0.1f, kStackingPeakDb);
}

// A dead coin tapped twice over a low two-tone "nope".
Clip MakeNotEnoughMoney() {
    Buffer out;
    Noise noise(24);
    Coin(out, 0.0f, 1700.0f, 1.0f, noise, 0.15f);
    Coin(out, 0.085f, 1450.0f, 0.8f, noise, 0.15f);
    LowPassAll(out, 3500.0f);
    NopeTone(out, 0.02f, 294.0f, 0.08f, 0.35f);
    NopeTone(out, 0.14f, 220.0f, 0.12f, 0.35f);
    return FinishOneShot("NotEnoughMoney", std::move(out), 0.42f, 0.06f, kCoinPeakDb);
}

// Two glass notes falling a fourth, in a small room.
Clip MakeSpentCrystal() {
    Buffer out;
    Glass(out, 0.0f, 1568.0f, 1.0f, 0.7f);
    Glass(out, 0.09f, 1175.0f, 0.85f, 0.7f);
    out.resize(static_cast<std::size_t>(Frames(0.8f)), 0.0f);
    Reverb(out, 0.55f, 0.5f, 0.22f);
    return FinishOneShot("SpentCrystal", std::move(out), 0.8f, 0.25f, kRingingPeakDb);
}

// A rising glass arpeggio with a dusting of sparkle.
Clip MakeSpawnCrystal() {
    Buffer out(static_cast<std::size_t>(Frames(1.0f)), 0.0f);
    const float notes[] = {1047.0f, 1319.0f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i)
        Glass(out, 0.055f * static_cast<float>(i), notes[i], 0.8f + 0.07f * static_cast<float>(i), 0.6f);
    Noise noise(25);
    Biquad sparkle(Biquad::Type::HIGH_PASS, 7000.0f, 0.7f);
    for (int i = 0; i < Frames(0.35f); ++i) {
        const float grain = noise.Uniform() < 0.004f ? noise.White() : 0.0f;
        out[static_cast<std::size_t>(i)] += 0.5f * sparkle.Process(grain) * (1.0f - TimeOf(i) / 0.35f);
    }
    out.resize(static_cast<std::size_t>(Frames(1.0f)), 0.0f);
    Reverb(out, 0.6f, 0.5f, 0.25f);
    return FinishOneShot("SpawnCrystal", std::move(out), 1.0f, 0.3f, kRingingPeakDb);
}

// A single short ting: it repeats for every icon that arrives.
Clip MakeAddCrystal() {
    Buffer out;
    Glass(out, 0.0f, 2637.0f, 1.0f, 0.3f);
    out.resize(static_cast<std::size_t>(Frames(0.4f)), 0.0f);
    Reverb(out, 0.4f, 0.5f, 0.15f);
    return FinishOneShot("AddCrystal", std::move(out), 0.4f, 0.15f, kStackingRingPeakDb);
}

// A muffled glass tonk over the low "nope".
Clip MakeNotEnoughCrystal() {
    Buffer out;
    Strike(out, 0, 1250.0f, {{1.0f, 1.0f, 0.03f}, {2.76f, 0.3f, 0.01f}}, 0.5f);
    LowPassAll(out, 3000.0f);
    NopeTone(out, 0.02f, 294.0f, 0.08f, 0.35f);
    NopeTone(out, 0.14f, 220.0f, 0.12f, 0.35f);
    return FinishOneShot("NotEnoughCrystal", std::move(out), 0.42f, 0.06f, kRingingPeakDb);
}

}  // namespace Fireworks::Content::Sounds
