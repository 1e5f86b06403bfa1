// One stereo ambience per launch area, looping under the whole visit. Each
// is a noise bed rendered one crossfade longer than the loop and folded
// (MakeLoop), with discrete events (chirps, laps, calls) laid in circularly
// so that an event crossing the loop point carries on at the start.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;

constexpr float kLoopSeconds = 10.0f;
constexpr float kCrossfadeSeconds = 1.0f;
// A bed is heard as a level rather than a peak, so it is set by its RMS, well
// below the effects, with its peaks kept under the effects' -3 dBFS.
constexpr float kAmbientRmsDb = -26.0f;
constexpr float kAmbientPeakCapDb = -3.0f;

struct Stereo {
    Buffer left, right;
};

int LoopFrames() { return Frames(kLoopSeconds); }

Stereo EmptyBed() {
    const auto frames = static_cast<std::size_t>(Frames(kLoopSeconds + kCrossfadeSeconds));
    return {Buffer(frames, 0.0f), Buffer(frames, 0.0f)};
}

// Places a mono event in the loop, panned at constant power (-1 left, 1 right).
void PlaceEvent(Stereo& loop, const Buffer& event, float at, float gain, float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    MixIntoLoop(loop.left, event, Frames(at), gain * std::cos(angle));
    MixIntoLoop(loop.right, event, Frames(at), gain * std::sin(angle));
}

Clip FinishLoop(std::string name, Stereo loop) {
    RemoveMean(loop.left);
    RemoveMean(loop.right);
    const float rms = std::sqrt(0.5f * (Rms(loop.left) * Rms(loop.left) + Rms(loop.right) * Rms(loop.right)));
    const float peak = std::max(Peak(loop.left), Peak(loop.right));
    if (rms > 0.0f) {
        const float gain = std::min(DbToGain(kAmbientRmsDb) / rms, DbToGain(kAmbientPeakCapDb) / peak);
        Scale(loop.left, gain);
        Scale(loop.right, gain);
    }
    return ToClip(std::move(name), loop.left, loop.right);
}

Stereo Fold(const Stereo& bed) { return {MakeLoop(bed.left, LoopFrames()), MakeLoop(bed.right, LoopFrames())}; }

// --- Meadow ------------------------------------------------------------------

struct Cricket {
    float hz;
    float pan;
    float gain;
    float period;  // seconds between chirps
    int pulses;    // pulses per chirp
};

Buffer Chirp(const Cricket& cricket, Noise& noise) {
    const float pulseLength = 0.012f, spacing = 0.022f;
    Buffer chirp(static_cast<std::size_t>(Frames(spacing * static_cast<float>(cricket.pulses))), 0.0f);
    Oscillator tone;
    const float hz = cricket.hz * noise.Range(0.995f, 1.005f);
    for (std::size_t i = 0; i < chirp.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        const float inPulse = std::fmod(t, spacing);
        const float shape = inPulse < pulseLength ? std::sin(kPi * inPulse / pulseLength) : 0.0f;
        // Each pulse droops a touch, as the wing's file runs out.
        chirp[i] = tone.Sine(hz * (1.0f - 0.01f * inPulse / spacing)) * shape * shape;
    }
    return chirp;
}

}  // namespace

// Night crickets at three distances and a far chorus, over a light breeze in the grass.
Clip MakeAmbientMeadow() {
    Stereo bed = EmptyBed();
    Wander gust(61, 0.2f, 0.2f, 1.0f);
    struct Side {
        Noise noise;
        Biquad low{Biquad::Type::LOW_PASS, 1000.0f};
        Biquad high{Biquad::Type::HIGH_PASS, 120.0f};
        Biquad rustle{Biquad::Type::BAND_PASS, 2500.0f, 0.8f};
        Biquad chorus{Biquad::Type::BAND_PASS, 4700.0f, 6.0f};
    } left{Noise(62)}, right{Noise(63)};
    const auto air = [](Side& side, float g, float t) {
        // The far crickets blur into one band that throbs at their pulse rate.
        const float throb = 0.5f + 0.5f * std::sin(kTwoPi * 28.0f * t);
        const float pink = side.noise.Pink();
        const float white = side.noise.White();
        const float white2 = side.noise.White();
        return 0.6f * g * side.high.Process(side.low.Process(pink)) + 0.2f * g * g * side.rustle.Process(white) +
               0.05f * throb * throb * side.chorus.Process(white2);
    };
    for (std::size_t i = 0; i < bed.left.size(); ++i) {
        const float g = gust.Next();
        const float t = TimeOf(static_cast<int>(i));
        bed.left[i] = air(left, g, t);
        bed.right[i] = air(right, g, t);
    }
    Stereo loop = Fold(bed);
    const Cricket crickets[] = {
        {4400.0f, -0.6f, 0.45f, 0.62f, 3},
        {4900.0f, 0.5f, 0.32f, 0.81f, 4},
        {5300.0f, 0.1f, 0.18f, 0.55f, 3},
    };
    Noise noise(64);
    for (const Cricket& cricket : crickets) {
        for (float at = noise.Range(0.0f, cricket.period); at < kLoopSeconds;
             at += cricket.period * noise.Range(0.94f, 1.06f)) {
            // Now and then a cricket skips a chirp.
            if (noise.Uniform() < 0.1f) continue;
            PlaceEvent(loop, Chirp(cricket, noise), at, cricket.gain * noise.Range(0.8f, 1.0f), cricket.pan);
        }
    }
    return FinishLoop(std::string(AMBIENT_MEADOW), std::move(loop));
}

namespace {

// --- Harbour -----------------------------------------------------------------

// One small wave against the quay: a swell of dark water with a few plips at its crest.
Buffer Lap(Noise& noise) {
    const float size = noise.Range(0.6f, 1.0f);
    Buffer lap(static_cast<std::size_t>(Frames(1.3f * size)), 0.0f);
    Biquad water(Biquad::Type::BAND_PASS, 350.0f, 0.9f);
    Biquad dark(Biquad::Type::LOW_PASS, 1500.0f);
    const float rise = noise.Range(0.25f, 0.45f) * size;
    for (std::size_t i = 0; i < lap.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        const float swell = t < rise ? std::sin(0.5f * kPi * t / rise) : std::exp(-(t - rise) / (0.3f * size));
        if (i % 32 == 0) water.Set(350.0f + 550.0f * swell, 0.9f);
        lap[i] = swell * dark.Process(water.Process(noise.White()));
    }
    const int plips = noise.Int(2, 5);
    for (int p = 0; p < plips; ++p) {
        const int start = Frames(rise + noise.Range(-0.05f, 0.15f) * size);
        const float plipLength = noise.Range(0.02f, 0.05f);
        Biquad tone(Biquad::Type::BAND_PASS, noise.Range(700.0f, 1600.0f), 3.0f);
        for (int i = 0; i < Frames(plipLength); ++i) {
            const float envelope = AttackDecay(TimeOf(i), 0.002f, plipLength * 0.3f);
            lap[static_cast<std::size_t>(start + i)] += 0.6f * envelope * tone.Process(noise.White());
        }
    }
    Biquad under(Biquad::Type::LOW_PASS, 2500.0f);
    for (float& sample : lap) sample = under.Process(sample);
    return lap;
}

// A far-off gull: two or three "kee-ow"s, softened by distance.
Buffer Gull(Noise& noise) {
    Buffer call(static_cast<std::size_t>(Frames(1.6f)), 0.0f);
    const int syllables = noise.Int(2, 4);
    Wander vibrato(static_cast<std::uint64_t>(noise.Bits()), 30.0f, -1.0f, 1.0f);
    for (int s = 0; s < syllables; ++s) {
        const float length = noise.Range(0.22f, 0.3f);
        const float top = noise.Range(1600.0f, 1800.0f);
        const int start = Frames(0.36f * static_cast<float>(s));
        Oscillator voice;
        Biquad throat(Biquad::Type::BAND_PASS, 1800.0f, 1.2f);
        for (int i = 0; i < Frames(length); ++i) {
            const float t = TimeOf(i);
            const float u = t / length;
            const float hz = (u < 0.3f ? 1000.0f + (top - 1000.0f) * Smooth(u, 0.0f, 0.3f)
                                       : top + (1150.0f - top) * Smooth(u, 0.3f, 1.0f)) *
                             (1.0f + 0.02f * vibrato.Next());
            const float envelope = Adsr(t, 0.02f, 0.05f, 0.8f, length - 0.08f, 0.08f);
            call[static_cast<std::size_t>(start + i)] += envelope * throat.Process(voice.Saw(hz));
        }
    }
    Biquad distance(Biquad::Type::LOW_PASS, 2000.0f);
    for (float& sample : call) sample = distance.Process(sample);
    Reverb(call, 0.5f, 0.6f, 0.3f);
    return call;
}

// A halyard tapping an aluminium mast, usually twice.
Buffer Rigging(Noise& noise) {
    Buffer tink;
    const float hz = noise.Range(1800.0f, 2100.0f);
    const std::vector<Partial> mast = {{1.0f, 1.0f, 0.25f}, {2.32f, 0.4f, 0.12f}, {4.1f, 0.15f, 0.05f}};
    Strike(tink, 0, hz, mast, 1.0f, 0.001f);
    Strike(tink, Frames(noise.Range(0.05f, 0.09f)), hz, mast, 0.5f, 0.001f);
    return tink;
}

}  // namespace

// Water lapping against the quay, a far gull or two, rigging on the moored boats.
Clip MakeAmbientHarbour() {
    Stereo bed = EmptyBed();
    Wander swell(71, 0.1f, 0.6f, 1.0f);
    Noise leftNoise(72), rightNoise(73);
    Biquad leftWash(Biquad::Type::LOW_PASS, 300.0f), rightWash(Biquad::Type::LOW_PASS, 320.0f);
    for (std::size_t i = 0; i < bed.left.size(); ++i) {
        const float level = 0.5f * swell.Next();
        bed.left[i] = level * leftWash.Process(leftNoise.Pink());
        bed.right[i] = level * rightWash.Process(rightNoise.Pink());
    }
    Stereo loop = Fold(bed);
    Noise noise(74);
    // One draw per statement: the order of a call's arguments differs between compilers.
    for (float at = 0.0f; at < kLoopSeconds; at += noise.Range(0.7f, 1.6f)) {
        Buffer lap = Lap(noise);
        const float gain = noise.Range(0.5f, 1.0f);
        const float pan = noise.Range(-0.7f, 0.7f);
        PlaceEvent(loop, lap, at, gain, pan);
    }
    PlaceEvent(loop, Gull(noise), 2.5f, 0.15f, -0.5f);
    PlaceEvent(loop, Gull(noise), 7.2f, 0.11f, 0.6f);
    const float rigging[] = {1.1f, 4.3f, 6.0f, 8.8f};
    for (float at : rigging) {
        Buffer creak = Rigging(noise);
        PlaceEvent(loop, creak, at, 0.04f, noise.Range(0.2f, 0.8f));
    }
    return FinishLoop(std::string(AMBIENT_HARBOUR), std::move(loop));
}

// Soft wind over snow: a band of noise whose pitch and strength follow the
// gusts, a faint whistle at the eaves in the strong ones, a low rumble under it.
Clip MakeAmbientSnow() {
    Stereo bed = EmptyBed();
    // Mostly one gust for both sides, a little of each side's own for width.
    Wander shared(81, 0.25f, 0.0f, 1.0f), leftOwn(82, 0.4f, 0.0f, 1.0f), rightOwn(83, 0.4f, 0.0f, 1.0f);
    Noise leftNoise(84), rightNoise(85);
    struct Side {
        Biquad body{Biquad::Type::BAND_PASS, 400.0f, 0.8f};
        Biquad whistle{Biquad::Type::BAND_PASS, 1000.0f, 12.0f};
        Biquad rumble{Biquad::Type::LOW_PASS, 120.0f};
    } left, right;
    const auto wind = [](Side& side, Noise& noise, float gust, std::size_t i) {
        if (i % 64 == 0) {
            side.body.Set(400.0f + 800.0f * gust);
            side.whistle.Set(1000.0f + 500.0f * gust);
        }
        const float pink = noise.Pink();
        const float white = noise.White();
        const float pink2 = noise.Pink();
        return (0.15f + 0.85f * gust * gust) * side.body.Process(pink) +
               1.5f * gust * gust * gust * side.whistle.Process(white) + 0.1f * side.rumble.Process(pink2);
    };
    for (std::size_t i = 0; i < bed.left.size(); ++i) {
        const float common = shared.Next();
        bed.left[i] = wind(left, leftNoise, 0.7f * common + 0.3f * leftOwn.Next(), i);
        bed.right[i] = wind(right, rightNoise, 0.7f * common + 0.3f * rightOwn.Next(), i);
    }
    return FinishLoop(std::string(AMBIENT_SNOW), Fold(bed));
}

}  // namespace Fireworks::Content::Sounds
