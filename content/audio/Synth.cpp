/*
 * Turns numbers into sound: sources and filters make samples one call at a time, and the buffer
 * functions then layer, process and pack whole renders into clips. Noise, oscillators and filters
 * carry state between calls, so each voice needs its own object, stepped once per frame in order.
 * Envelopes and sweeps depend only on the time passed in. Echo and reverb build their delay lines
 * afresh on each call and never lengthen the buffer, so room for the tail must be added first.
 * One-shots leave through FinishOneShot, while loops are folded by MakeLoop before circular events
 * are mixed in.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Fireworks::Content::Synth {

namespace {

constexpr float kRateF = static_cast<float>(kRate);

// Rounds off a jump of height 2 at the phase wrap, within one sample either side; elsewhere it
// returns 0. Here t is the phase in [0, 1) and dt the phase step. Just before the wrap it climbs
// from 0 towards 1, and at t = 0 it restarts from -1.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A Pade approximation of tanh; it meets +-1 with zero slope at +-3, so the
// clamp adds no corner. Far cheaper than std::tanh per sample.
float SoftClip(float x) {
    // At 3 the fraction gives 3 * 36 / 108 = 1; past that it would climb above 1, so the input has
    // to be clamped first.
    const float clamped = std::clamp(x, -3.0f, 3.0f);
    const float square = clamped * clamped;
    return clamped * (27.0f + square) / (27.0f + 9.0f * square);
}

// Scrambles a seed so that neighbours such as 11 and 12 start far apart. The Noise constructor
// also sets the lowest bit, because a xorshift state of zero would stay zero forever.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

// Rounds to the nearest frame, so 0.0005 s gives 24; negative times give 0.
int Frames(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRateF))); }

float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// --- Noise -------------------------------------------------------------------

Noise::Noise(std::uint64_t seed) : state(SplitMix(seed) | 1ULL) {}

// An empty range returns low without drawing a number, which also avoids a modulo by zero.
// highExclusive must not be below low, since the span is unsigned.
int Noise::Int(int low, int highExclusive) {
    const auto span = static_cast<std::uint32_t>(highExclusive - low);
    return span == 0 ? low : low + static_cast<int>(Bits() % span);
}

// --- Wander ------------------------------------------------------------------

Wander::Wander(std::uint64_t seed, float rateHz, float lowValue, float highValue)
    : noise(seed), step(rateHz / kRateF), low(lowValue), high(highValue) {
    // Two draws give the first segment both its ends; their order is part of what makes a seed
    // repeatable.
    from = noise.Range(low, high);
    to = noise.Range(low, high);
}

float Wander::Next() {
    position += step;
    if (position >= 1.0f) {
        // Carries the remainder over instead of restarting at 0, so the target rate does not
        // drift. At 6 Hz a segment lasts 48000 / 6 = 8000 samples.
        position -= 1.0f;
        from = to;
        to = noise.Range(low, high);
    }
    const float blend = position * position * (3.0f - 2.0f * position);
    return from + (to - from) * blend;
}

// --- Oscillator --------------------------------------------------------------

float Oscillator::Sine(float hz) {
    const float value = std::sin(kTwoPi * phase);
    phase += hz / kRateF;
    // Keeping the phase within one turn stops float precision from wearing away as the sound goes
    // on.
    phase -= std::floor(phase);
    return value;
}

float Oscillator::Triangle(float hz) {
    // Phase 0 gives -1 and phase 0.5 gives 1, so by default it starts at its lowest point, not at
    // zero like the sine.
    const float value = 1.0f - 4.0f * std::fabs(phase - 0.5f);
    phase += hz / kRateF;
    phase -= std::floor(phase);
    return value;
}

float Oscillator::Saw(float hz) {
    const float dt = hz / kRateF;
    // At phase 0 the ramp is -1 and the correction is -1, so the output is 0, the middle of the
    // jump.
    const float value = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

float Oscillator::Square(float hz) {
    const float dt = hz / kRateF;
    float value = phase < 0.5f ? 1.0f : -1.0f;
    // The falling edge sits at phase 0.5. Shifting by half a turn moves it to the wrap, where
    // PolyBlep can smooth it; its sign is flipped because this edge goes down.
    float shifted = phase + 0.5f;
    shifted -= std::floor(shifted);
    value += PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

// --- Filters -----------------------------------------------------------------

void OnePole::SetCutoff(float hz) { a = std::exp(-kTwoPi * std::max(hz, 1.0f) / kRateF); }

Biquad::Biquad(Type filterType, float hz, float quality) : type(filterType), q(quality) { Set(hz, quality); }

// Only the coefficients change. The filter's memory stays, so a sweep can retune in mid-sound
// without a restart.
void Biquad::Set(float hz, float quality) {
    q = std::max(quality, 0.05f);
    // The upper limit is 21600 Hz, below half the sample rate, so the sine stays positive and the
    // filter stable.
    const float w0 = kTwoPi * std::clamp(hz, 10.0f, 0.45f * kRateF) / kRateF;
    const float cosw = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (type) {
        case Type::LOW_PASS:
            b0 = (1.0f - cosw) * 0.5f;
            b1 = 1.0f - cosw;
            b2 = b0;
            break;
        case Type::HIGH_PASS:
            b0 = (1.0f + cosw) * 0.5f;
            b1 = -(1.0f + cosw);
            b2 = b0;
            break;
        case Type::BAND_PASS:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division on each sample.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0f * cosw / a0;
    a2 = (1.0f - alpha) / a0;
}

// --- Envelopes ---------------------------------------------------------------

float AttackDecay(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // With a zero attack this test fails for any t that gets here, so nothing is divided by zero
    // and the decay starts at 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// The held curve ignores the release, which then scales whatever level was reached at releaseAt.
// With a 0.1 s attack released at 0.05 s, the fall starts from 0.5 without a jump.
float Adsr(float t, float attack, float decay, float sustain, float releaseAt, float release) {
    const auto held = [&](float time) {
        if (time < attack) return time / attack;
        if (time < attack + decay) return 1.0f - (1.0f - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < 0.0f) return 0.0f;
    if (t < releaseAt) return held(t);
    return std::max(0.0f, held(releaseAt) * (1.0f - (t - releaseAt) / release));
}

// Equal times multiply by equal ratios: from 400 to 900, the halfway value is 600, not 650. Both
// ends must be non-zero and of the same sign.
float ExpSweep(float t, float duration, float from, float to) {
    if (t <= 0.0f) return from;
    if (t >= duration) return to;
    return from * std::pow(to / from, t / duration);
}

float Smooth(float t, float edge0, float edge1) {
    const float x = std::clamp((t - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

void Strike(Buffer& out, int at, float hz, const std::vector<Partial>& partials, float gain, float attack) {
    const int attackFrames = std::max(1, Frames(attack));
    for (const Partial& partial : partials) {
        const float frequency = hz * partial.ratio;
        // Partials this near half the sample rate are dropped, as higher ones would fold back as
        // false tones.
        if (frequency >= 0.45f * kRateF) continue;
        // Until the partial is 80 dB down.
        const int length = Frames(partial.tau * 9.2f);
        // Growing only when needed keeps what earlier strikes left in the buffer, so sounds can
        // overlap.
        if (out.size() < static_cast<std::size_t>(at + length)) out.resize(static_cast<std::size_t>(at + length), 0.0f);
        // A decaying rotating phasor: one multiply-add per sample instead of a sin and an exp.
        const double step = static_cast<double>(kTwoPi) * frequency / kRate;
        const double decay = std::exp(-1.0 / (static_cast<double>(partial.tau) * kRate));
        // Turn and decay are folded into one complex factor. It is applied thousands of times, so
        // doubles keep the rounding error small.
        const double rc = std::cos(step) * decay, rs = std::sin(step) * decay;
        double c = 1.0, s = 0.0;
        const double amp = static_cast<double>(partial.amp) * gain;
        for (int i = 0; i < length; ++i) {
            const double ramp = i < attackFrames ? static_cast<double>(i) / attackFrames : 1.0;
            out[static_cast<std::size_t>(at + i)] += static_cast<float>(amp * ramp * s);
            // The new cosine waits in nc because the sine update still needs the old one.
            const double nc = c * rc - s * rs;
            s = c * rs + s * rc;
            c = nc;
        }
    }
}

// --- Mixing and finishing ----------------------------------------------------

void MixInto(Buffer& dst, const Buffer& src, int at, float gain) {
    const std::size_t end = static_cast<std::size_t>(at) + src.size();
    if (dst.size() < end) dst.resize(end, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[static_cast<std::size_t>(at) + i] += src[i] * gain;
}

void MixIntoLoop(Buffer& dst, const Buffer& src, int at, float gain) {
    if (dst.empty()) return;
    const std::size_t size = dst.size();
    // The remainder of a negative number is negative in C++, so size is added: with 100 frames, -5
    // lands on 95.
    std::size_t index = static_cast<std::size_t>(((at % static_cast<int>(size)) + static_cast<int>(size))) % size;
    for (float sample : src) {
        dst[index] += sample * gain;
        if (++index == size) index = 0;
    }
}

void Scale(Buffer& buffer, float gain) {
    for (float& sample : buffer) sample *= gain;
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float sample : buffer) peak = std::max(peak, std::fabs(sample));
    return peak;
}

float Rms(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    double sum = 0.0;
    for (float sample : buffer) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

float Mean(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    double sum = 0.0;
    for (float sample : buffer) sum += sample;
    return static_cast<float>(sum / static_cast<double>(buffer.size()));
}

void RemoveMean(Buffer& buffer) {
    const float mean = Mean(buffer);
    for (float& sample : buffer) sample -= mean;
}

// Starting from zeros treats the sound as preceded by silence. r is about 0.9974, so a constant
// input of 1 comes out as 1, 0.9974, 0.9948 and so on towards 0.
void BlockDc(Buffer& buffer) {
    const float r = 1.0f - kTwoPi * 20.0f / kRateF;
    float previousIn = 0.0f, previousOut = 0.0f;
    for (float& sample : buffer) {
        const float out = sample - previousIn + r * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
}

void Normalise(Buffer& buffer, float peakDb) {
    const float peak = Peak(buffer);
    if (peak < 1e-9f) return;
    Scale(buffer, DbToGain(peakDb) / peak);
}

void Normalise(Buffer& left, Buffer& right, float peakDb) {
    // One gain, set by the louder side, keeps the stereo balance.
    const float peak = std::max(Peak(left), Peak(right));
    if (peak < 1e-9f) return;
    const float gain = DbToGain(peakDb) / peak;
    Scale(left, gain);
    Scale(right, gain);
}

void FadeIn(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Frames(seconds)));
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
}

void FadeOut(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Frames(seconds)));
    // For an empty buffer this wraps round, but n is then 0 and it is never used.
    const std::size_t last = buffer.size() - 1;
    for (std::size_t i = 0; i < n; ++i)
        buffer[last - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
}

void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, float dampHz) {
    const std::size_t delay = static_cast<std::size_t>(std::max(1, Frames(delaySeconds)));
    Buffer line(delay, 0.0f);
    OnePole damp(dampHz);
    std::size_t index = 0;
    for (float& sample : buffer) {
        const float delayed = line[index];
        // The slot is read before it is overwritten, and it takes the dry sample, so this must
        // come before the wet signal is added.
        line[index] = damp.LowPass(sample + feedback * delayed);
        sample += wet * delayed;
        if (++index == delay) index = 0;
    }
}

void Reverb(Buffer& buffer, float size, float damping, float wet) {
    // Freeverb's tunings at 44.1 kHz, stretched to our rate.
    static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
    const float stretch = kRateF / 44100.0f;
    const auto length = [&](int tuning) { return static_cast<std::size_t>(static_cast<float>(tuning) * stretch); };
    struct Line {
        Buffer data;
        std::size_t index = 0;
        float store = 0.0f;
    };
    std::array<Line, 8> combs;
    std::array<Line, 4> allPasses;
    for (std::size_t i = 0; i < combs.size(); ++i) combs[i].data.assign(length(kCombs[i]), 0.0f);
    for (std::size_t i = 0; i < allPasses.size(); ++i) allPasses[i].data.assign(length(kAllPasses[i]), 0.0f);
    // Stays between 0.7 and 0.98 for any size, so the tail always dies away; a size of 0.55 gives
    // 0.854.
    const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    const float damp = std::clamp(damping, 0.0f, 1.0f) * 0.4f;
    for (float& sample : buffer) {
        const float input = sample * 0.015f;
        float sum = 0.0f;
        for (Line& comb : combs) {
            const float out = comb.data[comb.index];
            // A low-pass inside the loop makes high frequencies fade faster than low ones on each
            // round.
            comb.store = out * (1.0f - damp) + comb.store * damp;
            if (std::fabs(comb.store) < 1e-20f) comb.store = 0.0f;
            comb.data[comb.index] = input + comb.store * feedback;
            if (++comb.index == comb.data.size()) comb.index = 0;
            sum += out;
        }
        for (Line& pass : allPasses) {
            const float delayed = pass.data[pass.index];
            const float written = sum + delayed * 0.5f;
            pass.data[pass.index] = std::fabs(written) < 1e-20f ? 0.0f : written;
            if (++pass.index == pass.data.size()) pass.index = 0;
            sum = delayed - sum;
        }
        sample += wet * 3.0f * sum;
    }
}

Buffer MakeLoop(const Buffer& rendered, int loopFrames) {
    const std::size_t loop = static_cast<std::size_t>(loopFrames);
    Buffer out(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(std::min(loop, rendered.size())));
    out.resize(loop, 0.0f);
    const std::size_t overhang = rendered.size() > loop ? std::min(rendered.size() - loop, loop) : 0;
    for (std::size_t i = 0; i < overhang; ++i) {
        const float angle = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(overhang);
        // At i = 0 this is exactly rendered[loop], the frame that followed the loop's last one.
        // Sine and cosine keep the summed power level for unrelated signals such as noise:
        // halfway, both gains are 0.707.
        out[i] = out[i] * std::sin(angle) + rendered[loop + i] * std::cos(angle);
    }
    return out;
}

float Saturate(float x, float drive) { return SoftClip(drive * x) / SoftClip(drive); }

Clip FinishOneShot(std::string name, Buffer buffer, float seconds, float fadeOutSeconds, float peakDb) {
    // The length is set first so the fade-out lands on the real end. Fades follow the DC filter,
    // which can leave the ends off zero, and normalising comes last because both steps change the
    // peak.
    buffer.resize(static_cast<std::size_t>(Frames(seconds)), 0.0f);
    BlockDc(buffer);
    FadeIn(buffer, 0.001f);
    FadeOut(buffer, fadeOutSeconds);
    Normalise(buffer, peakDb);
    return ToClip(std::move(name), buffer);
}

// The bank's clips keep 16 bits a sample: half the memory of floats, and all a sound card plays.
Clip ToClip(std::string name, const Buffer& mono) {
    return Engine::AudioClip::Create(std::move(name), mono, 1, kRate, Engine::EnSampleFormat::INT16);
}

Clip ToClip(std::string name, const Buffer& left, const Buffer& right) {
    // The longer side is cut to the shorter, so each frame has both samples.
    const std::size_t frames = std::min(left.size(), right.size());
    std::vector<float> interleaved(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return Engine::AudioClip::Create(std::move(name), std::move(interleaved), 2, kRate, Engine::EnSampleFormat::INT16);
}

}  // namespace Fireworks::Content::Synth
