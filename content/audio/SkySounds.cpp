// The rocket's climb and its bursts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;

struct Burst {
    float thumpHz;      // the boom's pitch once it has dropped
    float brightness;   // where the blast's low-pass starts before it closes
    int crackles;       // grains in the tail
    float crackleSpan;  // seconds the tail crackles for
};

constexpr Burst kBursts[EXPLOSION_VARIANTS] = {
    {62.0f, 3500.0f, 140, 1.4f},
    {55.0f, 4500.0f, 220, 1.6f},
    {70.0f, 3000.0f, 90, 1.2f},
    {58.0f, 5000.0f, 300, 1.8f},
};

// One grain of the crackling tail: a few milliseconds of tuned noise.
Buffer Crackle(Noise& noise) {
    const bool pop = noise.Uniform() < 0.2f;
    const float length = pop ? noise.Range(0.004f, 0.007f) : noise.Range(0.0005f, 0.003f);
    Buffer grain(static_cast<std::size_t>(Frames(length)), 0.0f);
    Biquad tone(Biquad::Type::BAND_PASS, pop ? noise.Range(600.0f, 1100.0f) : noise.Range(1500.0f, 6000.0f), 2.0f);
    const float tau = length * 0.3f;
    for (std::size_t i = 0; i < grain.size(); ++i)
        grain[i] = tone.Process(noise.White()) * AttackDecay(TimeOf(static_cast<int>(i)), 0.0002f, tau);
    return grain;
}

}  // namespace

// A whistle that rises as the rocket climbs, over the whoosh and fizz of its
// motor, fading as it gets further away. It starts with the launch press, so
// the first 0.3 s (the rocket's wait) is the fuse catching.
Clip MakeRocketFly() {
    const float length = 2.4f;
    const int frames = Frames(length);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(41);
    Wander jitter(42, 25.0f, -1.0f, 1.0f);
    Wander flutter(43, 12.0f, 0.0f, 1.0f);
    Oscillator whistle, overtone;
    Biquad fizz(Biquad::Type::BAND_PASS, 3500.0f, 0.8f);
    Biquad sparks(Biquad::Type::HIGH_PASS, 2000.0f, 0.7071f);
    Biquad thrust(Biquad::Type::LOW_PASS, 500.0f, 0.7071f);
    Biquad whoosh(Biquad::Type::BAND_PASS, 700.0f, 0.8f);
    OnePole soften(6000.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        const float climb = std::clamp((t - 0.3f) / 2.0f, 0.0f, 1.0f);
        const float hz = 900.0f * std::pow(2600.0f / 900.0f, std::pow(climb, 0.7f)) * (1.0f + 0.008f * jitter.Next());
        if (i % 32 == 0) whoosh.Set(0.7f * hz, 0.8f);
        const float distance = t < 0.6f ? 1.0f : std::exp(-(t - 0.6f) / 1.1f);
        const float fuse = Smooth(t, 0.0f, 0.05f) * (1.0f - Smooth(t, 0.25f, 0.45f));
        const float spark = noise.Uniform() < 0.01f ? noise.White() : 0.0f;
        const float motor = Smooth(t, 0.2f, 0.45f) * distance;
        const float sing = Smooth(t, 0.3f, 0.5f) * distance * (0.85f + 0.15f * flutter.Next());
        float sample = 0.35f * fuse * (fizz.Process(noise.White()) + sparks.Process(spark));
        const float thrustNoise = noise.White();
        const float whooshNoise = noise.White();
        sample += motor * (0.8f * thrust.Process(thrustNoise) + 1.2f * whoosh.Process(whooshNoise));
        sample += 0.22f * sing * (whistle.Sine(hz) + 0.15f * overtone.Sine(2.0f * hz));
        out[static_cast<std::size_t>(i)] = soften.LowPass(sample);
    }
    return FinishOneShot("RocketFly", std::move(out), length, 0.35f, -4.0f);
}

namespace {

// A deep boom whose blast closes down into a rumble, stars crackling after
// it. Variants differ in pitch, brightness and how much they crackle. The
// hills' echo is not baked in: the launch area adds it where it has hills.
Buffer RenderExplosion(int variant, float length) {
    const Burst& burst = kBursts[static_cast<std::size_t>(variant) % std::size(kBursts)];
    const int frames = Frames(length);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(50 + static_cast<std::uint64_t>(variant));
    Oscillator thump;
    Biquad blast(Biquad::Type::LOW_PASS, burst.brightness, 0.9f);
    // The chest of the boom: the part of it a phone speaker can play.
    Biquad whump(Biquad::Type::BAND_PASS, 350.0f, 0.9f);
    OnePole rumble(150.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        if (i % 32 == 0) blast.Set(ExpSweep(t, 0.8f, burst.brightness, 250.0f));
        const float body =
            thump.Sine(ExpSweep(t, 0.25f, burst.thumpHz * 1.6f, burst.thumpHz * 0.7f)) * AttackDecay(t, 0.002f, 0.16f);
        const float air = blast.Process(noise.White()) * AttackDecay(t, 0.003f, 0.3f);
        const float chest = whump.Process(noise.White()) * AttackDecay(t, 0.005f, 0.22f);
        const float roll = rumble.LowPass(noise.Pink()) * AttackDecay(t - 0.02f, 0.08f, 0.8f);
        // Driven, so the low thump grows harmonics up where small speakers reach.
        out[static_cast<std::size_t>(i)] = Saturate(0.7f * body + 1.2f * air + 1.6f * chest, 2.0f) + 2.5f * roll;
    }
    for (int c = 0; c < burst.crackles; ++c) {
        // Denser just after the burst, thinning out.
        const float when = 0.3f + burst.crackleSpan * std::pow(noise.Uniform(), 1.6f);
        const float fade = 1.0f - 0.5f * (when - 0.3f) / burst.crackleSpan;
        const float level = 0.15f + 0.85f * noise.Uniform() * noise.Uniform();
        MixInto(out, Crackle(noise), Frames(when), level * fade);
    }
    out.resize(static_cast<std::size_t>(frames), 0.0f);
    return out;
}

}  // namespace

Clip MakeExplosion(int variant) {
    const float length = 2.8f;
    Buffer out = RenderExplosion(variant, length);
    Reverb(out, 0.7f, 0.6f, 0.15f);
    return FinishOneShot(std::string(EXPLOSION) + std::to_string(variant), std::move(out), length, 0.5f, -3.0f);
}

// The same burst heard from far off, or as the hills send it back: the air
// has taken the highs and the crackle, and what is left is smeared.
Clip MakeDistantBurst(int variant) {
    const float length = 3.2f;
    Buffer out = RenderExplosion(variant, length);
    Biquad air(Biquad::Type::LOW_PASS, 700.0f, 0.6f);
    Biquad more(Biquad::Type::LOW_PASS, 1100.0f, 0.7071f);
    for (float& sample : out) sample = more.Process(air.Process(sample));
    Reverb(out, 0.9f, 0.8f, 0.35f);
    return FinishOneShot(std::string(DISTANT_BURST) + std::to_string(variant), std::move(out), length, 0.8f, -6.0f);
}

}  // namespace Fireworks::Content::Sounds
