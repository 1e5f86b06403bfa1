#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// A small offline synthesis toolkit: every sound of the game is built from
// these pieces when the scene is made, so the game ships no audio files.
// Everything is mono float at kRate; stereo clips are two buffers.
namespace Fireworks::Content::Synth {

inline constexpr int kRate = 48000;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;
using Clip = std::shared_ptr<const Engine::AudioClip>;

int Frames(float seconds);
inline float TimeOf(int frame) { return static_cast<float>(frame) / static_cast<float>(kRate); }
float DbToGain(float db);

// Seeded noise (xorshift64*): the same numbers on every platform and build,
// so a sound is identical from run to run.
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    std::uint32_t Bits() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1DULL) >> 32);
    }
    float Uniform() { return static_cast<float>(Bits() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float White() { return Uniform() * 2.0f - 1.0f; }                                   // [-1, 1)
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
    int Int(int low, int highExclusive);
    // About -3 dB per octave; softer than white for beds of wind and water.
    float Pink() {
        // Paul Kellet's refined filter bank.
        const float w = White();
        p0 = 0.99886f * p0 + w * 0.0555179f;
        p1 = 0.99332f * p1 + w * 0.0750759f;
        p2 = 0.96900f * p2 + w * 0.1538520f;
        p3 = 0.86650f * p3 + w * 0.3104856f;
        p4 = 0.55000f * p4 + w * 0.5329522f;
        p5 = -0.7616f * p5 - w * 0.0168980f;
        const float pink = p0 + p1 + p2 + p3 + p4 + p5 + p6 + w * 0.5362f;
        p6 = w * 0.115926f;
        return pink * 0.11f;
    }

private:
    std::uint64_t state;
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;
};

// A slowly wandering value: random targets at `rateHz`, joined by smoothstep
// curves so there are no corners to hear. Drives gusts and flutter.
class Wander {
public:
    Wander(std::uint64_t seed, float rateHz, float low, float high);
    float Next();

private:
    Noise noise;
    float step;
    float low, high;
    float from, to;
    float position = 0;
};

// Phase accumulator; the frequency may change every sample, which is how
// sweeps are made. Saw and square are band-limited with PolyBLEP.
class Oscillator {
public:
    explicit Oscillator(float startPhase = 0) : phase(startPhase) {}
    float Sine(float hz);
    // Its harmonics fall as 1/n^2, so it needs no band-limiting at the pitches used here.
    float Triangle(float hz);
    float Saw(float hz);
    float Square(float hz);

private:
    float phase;
};

class OnePole {
public:
    explicit OnePole(float hz = 1000) { SetCutoff(hz); }
    void SetCutoff(float hz);
    float LowPass(float x) {
        y = x + a * (y - x);
        if (std::fabs(y) < 1e-20f) y = 0.0f;
        return y;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float a = 0;
    float y = 0;
};

// RBJ cookbook biquad, transposed direct form II. Retune it at most every few
// dozen samples in a sweep: the coefficients cost a sin and a cos.
class Biquad {
public:
    enum class Type { LOW_PASS, HIGH_PASS, BAND_PASS };
    Biquad(Type type, float hz, float q = 0.7071f);
    void Set(float hz, float q);
    void Set(float hz) { Set(hz, q); }
    float Process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        // Ringing down into silence would end in denormals, which are slow.
        if (std::fabs(z1) < 1e-20f) z1 = 0.0f;
        if (std::fabs(z2) < 1e-20f) z2 = 0.0f;
        return y;
    }

private:
    Type type;
    float q;
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

// Envelopes, all 0 before t = 0.
// Linear rise over `attack`, then exponential fall with time constant `tau`.
float AttackDecay(float t, float attack, float tau);
// Attack, decay to `sustain`, held until `release` begins at `releaseAt`, linear segments.
float Adsr(float t, float attack, float decay, float sustain, float releaseAt, float release);
// From `from` to `to` along an exponential path over `duration`, then held.
float ExpSweep(float t, float duration, float from, float to);
// 0 to 1 over [edge0, edge1] without corners.
float Smooth(float t, float edge0, float edge1);

struct Partial {
    float ratio;  // of the struck frequency
    float amp;
    float tau;  // seconds to fall to 1/e
};
// A struck object: damped sine partials. Adds into `out` from frame `at`,
// growing it as needed; each partial stops once it has died away.
void Strike(Buffer& out, int at, float hz, const std::vector<Partial>& partials, float gain, float attack = 0.0005f);

// Mixing and finishing.
void MixInto(Buffer& dst, const Buffer& src, int at = 0, float gain = 1);
// Wraps past the end back to the start, for events in a loop.
void MixIntoLoop(Buffer& dst, const Buffer& src, int at, float gain = 1);
void Scale(Buffer& buffer, float gain);
float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);
float Mean(const Buffer& buffer);
// Subtracts the mean; keeps a loop seamless.
void RemoveMean(Buffer& buffer);
// A 20 Hz high-pass, for one-shots: their ends are silent before and after.
void BlockDc(Buffer& buffer);
// Scales so the peak is `peakDb` dBFS; a silent buffer stays silent.
void Normalise(Buffer& buffer, float peakDb);
void Normalise(Buffer& left, Buffer& right, float peakDb);
// Raised-cosine fades over the first and last `seconds`.
void FadeIn(Buffer& buffer, float seconds);
void FadeOut(Buffer& buffer, float seconds);
// Feedback echo with each repeat darker; the buffer must already hold the tail.
void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, float dampHz);
// Freeverb-style room (eight damped combs, four all-passes), mixed in place.
void Reverb(Buffer& buffer, float size, float damping, float wet);
// Folds a render of `loopFrames` + crossfade frames into a loop of
// `loopFrames`: the overhang is faded into the head (equal power), so the
// last frame leads straight into the first.
Buffer MakeLoop(const Buffer& rendered, int loopFrames);
// Soft saturation mapping -1..1 onto itself: small signals stay linear, peaks round off.
float Saturate(float x, float drive);

// A one-shot: cut to `seconds`, DC blocked, faded in over 1 ms and out over
// `fadeOutSeconds` so neither end clicks, peak at `peakDb`.
Clip FinishOneShot(std::string name, Buffer buffer, float seconds, float fadeOutSeconds, float peakDb);
// Finished buffers as clips at kRate.
Clip ToClip(std::string name, const Buffer& mono);
Clip ToClip(std::string name, const Buffer& left, const Buffer& right);

}  // namespace Fireworks::Content::Synth
