/*
 * Checks the sound synthesis functions by number instead of by ear: noise, filters, oscillators,
 * envelopes, struck tones, finishing, effects and loops are run and their level, mean or strength
 * at one frequency is held against a bound. Known input comes mainly from generated sines,
 * constant levels and single-sample impulses, so the right answer can be worked out by hand. The
 * helpers build on each other: one renders a sine, another reads a single frequency back, a third
 * runs a filter over such a sine and compares levels. Each test builds its own generators and
 * buffers, so they can run in any order.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/Synth.h"

namespace {

using namespace Fireworks::Content::Synth;

// The phase is worked out from the index and not from a running sum, so rounding does not build up
// along the buffer. The wave starts at phase zero, which makes its first sample 0.
Buffer SineWave(float hz, float seconds, float amplitude = 1.0f) {
    Buffer wave(static_cast<std::size_t>(Frames(seconds)));
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = amplitude * std::sin(kTwoPi * hz * TimeOf(static_cast<int>(i)));
    return wave;
}

// Magnitude of one frequency in a buffer (a single DFT bin), scaled so a
// full-scale sine reads 1.
float Magnitude(const Buffer& buffer, float hz) {
    // Summed in double because tens of thousands of terms mostly cancel, and float rounding would
    // blur the small readings the tests put bounds on.
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i)
        sum += static_cast<double>(buffer[i]) *
               std::polar(1.0, -2.0 * 3.141592653589793 * hz * static_cast<double>(i) / kRate);
    // A sine of amplitude A over n samples sums to about A * n / 2, so 2 / n gives A back. The
    // buffer must not be empty, and the reading is exact only when it holds whole periods of the
    // tones in it.
    return static_cast<float>(2.0 * std::abs(sum) / static_cast<double>(buffer.size()));
}

// RMS gain of a filter on a steady sine, measured after it has settled.
float SineGain(const std::function<float(float)>& filter, float hz) {
    // The second half of 0.2 s is 0.1 s, which holds whole periods of the frequencies used here: 2
    // at 20 Hz, 25 at 250 Hz. Both RMS values therefore cover full cycles.
    const Buffer in = SineWave(hz, 0.2f);
    Buffer out(in.size());
    // The filter carries state from sample to sample, so the input has to pass through once and in
    // order.
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter(in[i]);
    const Buffer settledIn(in.begin() + static_cast<std::ptrdiff_t>(in.size() / 2), in.end());
    const Buffer settledOut(out.begin() + static_cast<std::ptrdiff_t>(out.size() / 2), out.end());
    return Rms(settledOut) / Rms(settledIn);
}

TEST(SynthNoise, IsRepeatableBoundedAndCentred) {
    // Two generators share a seed and the third differs, which tests repeatability and the effect
    // of the seed in the same loop.
    Noise a(7), b(7), c(8);
    bool differs = false;
    double whiteSum = 0.0, pinkSum = 0.0;
    float whitePeak = 0.0f, pinkPeak = 0.0f;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const float x = a.White();
        ASSERT_EQ(x, b.White()) << "the same seed gives the same numbers";
        differs = differs || x != c.White();
        whiteSum += x;
        whitePeak = std::max(whitePeak, std::fabs(x));
        const float pink = a.Pink();
        // The results are dropped, but the calls are needed: they keep b and c in step with a, so
        // that the next White() compares draws at the same place in the sequence.
        b.Pink();
        c.Pink();
        pinkSum += pink;
        pinkPeak = std::max(pinkPeak, std::fabs(pink));
    }
    EXPECT_TRUE(differs);
    EXPECT_LE(whitePeak, 1.0f);
    // For independent draws within -1 to 1 the mean of 200000 strays by about 0.002 at most as a
    // standard error, so 0.01 is a wide margin. Pink noise drifts slowly and gets a looser bound
    // below.
    EXPECT_NEAR(whiteSum / n, 0.0, 0.01);
    EXPECT_LT(pinkPeak, 1.5f);
    EXPECT_NEAR(pinkSum / n, 0.0, 0.05);
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded, so the only results allowed are 3, 4 and 5.
        const int k = a.Int(3, 6);
        ASSERT_GE(k, 3);
        ASSERT_LT(k, 6);
    }
}

TEST(SynthFilters, PassAndStopWhereTheySay) {
    struct Case {
        const char* name;
        // A factory and not a filter, so that each row is measured on a fresh one with no state
        // left from an earlier row.
        std::function<std::function<float(float)>()> make;
        float hz;
        float minGain, maxGain;
    };
    const auto biquad = [](Biquad::Type type, float cutoff, float q) {
        return [=]() -> std::function<float(float)> {
            // Held by shared pointer because std::function copies its callable: copies then go on
            // using one filter state, and the lambda can change it without being mutable.
            auto filter = std::make_shared<Biquad>(type, cutoff, q);
            return [filter](float x) { return filter->Process(x); };
        };
    };
    const auto onePole = [](bool low) {
        return [=]() -> std::function<float(float)> {
            auto filter = std::make_shared<OnePole>(1000.0f);
            return [filter, low](float x) { return low ? filter->LowPass(x) : filter->HighPass(x); };
        };
    };
    // The bounds follow from the ideal curves. -3 dB is a gain of 0.708; a second-order slope
    // loses 40 dB a decade, which is 0.01; a band-pass of Q 2 two octaves off centre gives 1 /
    // sqrt(1 + (2 * 3.75)^2), about 0.13; a one-pole high-pass at 20 Hz against a 1000 Hz cutoff
    // gives about 0.02.
    const Case cases[] = {
        {"low-pass passes below", biquad(Biquad::Type::LOW_PASS, 1000.0f, 0.7071f), 100.0f, 0.97f, 1.03f},
        {"low-pass at cutoff is -3 dB", biquad(Biquad::Type::LOW_PASS, 1000.0f, 0.7071f), 1000.0f, 0.67f, 0.74f},
        {"low-pass stops a decade up", biquad(Biquad::Type::LOW_PASS, 1000.0f, 0.7071f), 10000.0f, 0.0f, 0.015f},
        {"high-pass passes above", biquad(Biquad::Type::HIGH_PASS, 1000.0f, 0.7071f), 10000.0f, 0.97f, 1.03f},
        {"high-pass stops a decade down", biquad(Biquad::Type::HIGH_PASS, 1000.0f, 0.7071f), 100.0f, 0.0f, 0.015f},
        {"band-pass is unity at its centre", biquad(Biquad::Type::BAND_PASS, 1000.0f, 2.0f), 1000.0f, 0.97f, 1.03f},
        {"band-pass stops two octaves down", biquad(Biquad::Type::BAND_PASS, 1000.0f, 2.0f), 250.0f, 0.0f, 0.15f},
        {"band-pass stops two octaves up", biquad(Biquad::Type::BAND_PASS, 1000.0f, 2.0f), 4000.0f, 0.0f, 0.15f},
        {"one-pole low-pass at cutoff is -3 dB", onePole(true), 1000.0f, 0.67f, 0.75f},
        {"one-pole high-pass stops far below", onePole(false), 20.0f, 0.0f, 0.05f},
    };
    for (const Case& c : cases) {
        const float gain = SineGain(c.make(), c.hz);
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(SynthFilters, BiquadStaysStableWhileSwept) {
    Biquad filter(Biquad::Type::BAND_PASS, 200.0f, 8.0f);
    Noise noise(3);
    float peak = 0.0f;
    for (int i = 0; i < kRate; ++i) {
        // Retunes the running filter every 32 samples, from 200 Hz up to 20 kHz over one second,
        // while noise keeps exciting it. A jump in coefficients that fed the resonance would show
        // up in the peak.
        if (i % 32 == 0) filter.Set(ExpSweep(TimeOf(i), 1.0f, 200.0f, 20000.0f));
        peak = std::max(peak, std::fabs(filter.Process(noise.White())));
    }
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 2.0f);
}

TEST(SynthOscillators, RunAtTheirPitchCentredAndBounded) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all the waveforms through the same checks.
        float (Oscillator::*wave)(float);
    };
    const Case cases[] = {{"sine", &Oscillator::Sine},
                          {"triangle", &Oscillator::Triangle},
                          {"saw", &Oscillator::Saw},
                          {"square", &Oscillator::Square}};
    for (const Case& c : cases) {
        Oscillator oscillator(0.1f);
        // One second holds 440 whole periods, so a balanced wave averages to zero. The 460 Hz
        // probe below also completes whole cycles, so a clean 440 Hz tone contributes nothing to
        // it.
        Buffer wave(static_cast<std::size_t>(kRate));
        for (float& sample : wave) sample = (oscillator.*c.wave)(440.0f);
        EXPECT_NEAR(Mean(wave), 0.0f, 0.01f) << c.name;
        EXPECT_LT(Peak(wave), 1.1f) << c.name;
        // Every waveform has its fundamental at the asked pitch and not beside it.
        EXPECT_GT(Magnitude(wave, 440.0f), 0.5f) << c.name;
        EXPECT_LT(Magnitude(wave, 460.0f), 0.02f) << c.name;
    }
}

TEST(SynthOscillators, SawIsBandLimited) {
    // A 7 kHz saw's 4th harmonic (28 kHz) folds down to 20 kHz in a naive ramp.
    const float hz = 7000.0f;
    // The oscillator and a plain ramp from -1 to 1 render the same pitch side by side, so the ramp
    // shows how much aliasing there is to remove.
    Oscillator oscillator;
    Buffer smooth(static_cast<std::size_t>(kRate / 4)), naive(smooth.size());
    float phase = 0.0f;
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        smooth[i] = oscillator.Saw(hz);
        naive[i] = 2.0f * phase - 1.0f;
        phase += hz / kRate;
        // Keeps the phase in 0 to 1. It grows by 7000 / 48000, about 0.146, a sample and so wraps
        // roughly every 7 samples.
        phase -= std::floor(phase);
    }
    const float alias = 48000.0f - 4.0f * hz;
    EXPECT_LT(Magnitude(smooth, alias), 0.5f * Magnitude(naive, alias));
    // The fundamental has to survive within 15 %, otherwise a saw that was merely quieter would
    // pass the alias check above.
    EXPECT_NEAR(Magnitude(smooth, hz), Magnitude(naive, hz), 0.15f * Magnitude(naive, hz));
}

TEST(SynthEnvelopes, HitTheirMarks) {
    struct Case {
        const char* name;
        float value, expected;
    };
    // Worked examples: 0.11 s is the 0.01 s attack plus one tau of 0.1 s; 1.1 s is halfway through
    // a 0.2 s release that starts at 1.0 s, so the sustain of 0.5 is halved; half of a sweep from
    // 100 to 400 gives 100 * sqrt(4) = 200.
    const Case cases[] = {
        {"attack-decay is silent before it starts", AttackDecay(-0.01f, 0.01f, 0.1f), 0.0f},
        {"attack-decay starts from nothing", AttackDecay(0.0f, 0.01f, 0.1f), 0.0f},
        {"attack-decay peaks as the attack ends", AttackDecay(0.01f, 0.01f, 0.1f), 1.0f},
        {"attack-decay falls to 1/e one tau later", AttackDecay(0.11f, 0.01f, 0.1f), std::exp(-1.0f)},
        {"adsr halfway up its attack", Adsr(0.05f, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f), 0.5f},
        {"adsr holds its sustain", Adsr(0.5f, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f), 0.5f},
        {"adsr halfway through its release", Adsr(1.1f, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f), 0.25f},
        {"adsr silent after its release", Adsr(1.5f, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f), 0.0f},
        {"sweep starts at its start", ExpSweep(0.0f, 1.0f, 100.0f, 400.0f), 100.0f},
        {"sweep is geometric: an octave at half time", ExpSweep(0.5f, 1.0f, 100.0f, 400.0f), 200.0f},
        {"sweep holds its end", ExpSweep(2.0f, 1.0f, 100.0f, 400.0f), 400.0f},
    };
    // The tolerance is absolute up to 1 and relative above it, so 400 Hz may be off by 0.4 while a
    // level may be off by 0.001.
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-3f * std::max(1.0f, c.expected)) << c.name;
}

TEST(SynthWander, StaysInRangeWithoutJumps) {
    Wander wander(5, 20.0f, 0.2f, 0.8f);
    float previous = wander.Next(), biggestStep = 0.0f;
    for (int i = 0; i < kRate; ++i) {
        const float value = wander.Next();
        ASSERT_GE(value, 0.2f);
        ASSERT_LE(value, 0.8f);
        // A straight move across the 0.6 range in 1/20 s takes 0.00025 a sample at 48 kHz. The
        // limit below allows 1.5 times that, for a curve that is steeper in its middle.
        biggestStep = std::max(biggestStep, std::fabs(value - previous));
        previous = value;
    }
    // Worst case: a full-range move within one 1/20 s segment.
    EXPECT_LT(biggestStep, 1.5f * 0.6f * 20.0f / kRate + 1e-6f);
}

TEST(SynthStrike, RingsAtItsPitchAndLeavesOutPartialsAboveNyquist) {
    Buffer out;
    // The buffer starts empty, so the strike has to grow it. The second partial sits at 30 times
    // 1000 Hz, above the 24 kHz that a 48 kHz rate can hold.
    Strike(out, 100, 1000.0f, {{1.0f, 1.0f, 0.05f}, {30.0f, 1.0f, 0.05f}}, 0.5f);
    // Asserted before the slices below, which would otherwise run past the end of a shorter
    // buffer.
    ASSERT_GT(out.size(), 100u + static_cast<std::size_t>(Frames(0.2f)));
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 100, [](float s) { return s == 0.0f; })) << "starts at `at`";
    const Buffer head(out.begin() + 100, out.begin() + 100 + Frames(0.05f));
    EXPECT_GT(Magnitude(head, 1000.0f), 0.2f);
    // Had it been rendered, the 30 kHz partial would fold down to 18 kHz and could lift the peak
    // above the single partial's 0.5.
    EXPECT_LE(Peak(out), 0.5f) << "the 30 kHz partial adds nothing";
    EXPECT_LT(std::fabs(out.back()), 1e-4f) << "ends once rung out";
}

TEST(SynthFinishing, NormaliseSetsThePeakAndLeavesSilenceAlone) {
    Buffer wave = SineWave(440.0f, 0.1f, 0.05f);
    Normalise(wave, -3.0f);
    EXPECT_NEAR(Peak(wave), DbToGain(-3.0f), 1e-4f);
    Buffer left = SineWave(440.0f, 0.1f, 0.5f), right = SineWave(440.0f, 0.1f, 0.1f);
    // The louder side sets the gain: 0.5 goes to about 0.501, and the same factor leaves the right
    // side at a fifth of that, about 0.1.
    Normalise(left, right, -6.0f);
    EXPECT_NEAR(Peak(left), DbToGain(-6.0f), 1e-4f);
    EXPECT_NEAR(Peak(right), DbToGain(-6.0f) / 5.0f, 1e-4f) << "one gain for both sides keeps the balance";
    // Silence has a peak of 0, so scaling by target / peak would fill it with NaN, which the
    // comparison with 0 below would catch.
    Buffer silence(100, 0.0f);
    Normalise(silence, -3.0f);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float s) { return s == 0.0f; }));
}

TEST(SynthFinishing, FadesReachZeroAtTheEdgesOnly) {
    // With every sample at 1, the buffer afterwards is the fade curve itself.
    Buffer ones(static_cast<std::size_t>(Frames(0.1f)), 1.0f);
    FadeIn(ones, 0.01f);
    FadeOut(ones, 0.01f);
    EXPECT_EQ(ones.front(), 0.0f);
    EXPECT_LT(ones.back(), 1e-6f);
    EXPECT_EQ(ones[ones.size() / 2], 1.0f);
    for (std::size_t i = 1; i < static_cast<std::size_t>(Frames(0.01f)); ++i) ASSERT_GE(ones[i], ones[i - 1]);
}

TEST(SynthFinishing, BlockDcRemovesAnOffsetButKeepsTheTone) {
    Buffer wave = SineWave(1000.0f, 0.5f, 0.5f);
    for (float& sample : wave) sample += 0.3f;
    BlockDc(wave);
    // The blocker needs time to settle, so only the second half is judged.
    const Buffer settled(wave.begin() + Frames(0.25f), wave.end());
    EXPECT_NEAR(Mean(settled), 0.0f, 1e-3f);
    // A sine of amplitude 0.5 has an RMS of 0.354. With the 0.3 offset still in place it would
    // read about 0.46.
    EXPECT_NEAR(Rms(settled), 0.5f / std::sqrt(2.0f), 0.01f);
}

TEST(SynthFinishing, FinishOneShotMakesAClickFreeClip) {
    // Full-scale DC from the first sample to the last: the worst start and end there is.
    const Clip clip = FinishOneShot("Edge", Buffer(static_cast<std::size_t>(Frames(0.3f)), 1.0f), 0.2f, 0.05f, -3.0f);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), Frames(0.2f)) << "cut to length";
    const std::vector<float> data = clip->Floats();
    EXPECT_LT(std::fabs(data.front()), 1e-6f);
    EXPECT_LT(std::fabs(data.back()), 1e-6f);
    // The samples are ranked by magnitude but the one found keeps its sign, so the loudest must
    // also be positive.
    EXPECT_NEAR(
        *std::max_element(data.begin(), data.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
        DbToGain(-3.0f), 1e-4f);
}

TEST(SynthEffects, EchoRepeatsAfterItsDelayEachTimeQuieter) {
    Buffer impulse(static_cast<std::size_t>(Frames(0.5f)), 0.0f);
    impulse[0] = 1.0f;
    Echo(impulse, 0.1f, 0.5f, 0.8f, 20000.0f);
    const std::size_t delay = static_cast<std::size_t>(Frames(0.1f));
    // The window reaches from 5 samples before to 20 after, so a repeat smeared or delayed a
    // little by filtering is still found. The position must lie at least that far inside the
    // buffer.
    const auto peakAround = [&](std::size_t at) {
        return Peak(Buffer(impulse.begin() + static_cast<std::ptrdiff_t>(at - 5),
                           impulse.begin() + static_cast<std::ptrdiff_t>(at + 20)));
    };
    EXPECT_EQ(impulse[0], 1.0f) << "the dry sound is untouched";
    EXPECT_LT(Peak(Buffer(impulse.begin() + 1, impulse.begin() + static_cast<std::ptrdiff_t>(delay - 5))), 1e-6f);
    const float first = peakAround(delay), second = peakAround(2 * delay);
    EXPECT_GT(first, 0.3f);
    // The lower bound proves that a second repeat exists, the upper one that it has lost level.
    EXPECT_GT(second, 0.1f * first);
    EXPECT_LT(second, 0.7f * first);
}

TEST(SynthEffects, ReverbTailDecays) {
    Buffer impulse(static_cast<std::size_t>(Frames(2.0f)), 0.0f);
    impulse[0] = 1.0f;
    Reverb(impulse, 0.6f, 0.5f, 1.0f);
    const Buffer early(impulse.begin() + Frames(0.05f), impulse.begin() + Frames(0.3f));
    // The last half second is compared with the quarter second after the onset; a tenth of the RMS
    // means a fall of at least 20 dB.
    const Buffer late(impulse.begin() + Frames(1.5f), impulse.end());
    EXPECT_GT(Rms(early), 1e-3f);
    EXPECT_LT(Rms(late), 0.1f * Rms(early));
    EXPECT_TRUE(std::all_of(impulse.begin(), impulse.end(), [](float s) { return std::isfinite(s); }));
}

TEST(SynthLoops, MakeLoopJoinsWhatAPlainCutWouldNot) {
    // 441.3 Hz does not fit a whole number of periods into one second, so the plain cut jumps.
    const int loop = kRate;
    // Rendered a quarter second longer than the loop, which gives MakeLoop a continuation to blend
    // over the seam.
    const Buffer rendered = SineWave(441.3f, 1.25f, 0.5f);
    const Buffer folded = MakeLoop(rendered, loop);
    ASSERT_EQ(folded.size(), static_cast<std::size_t>(loop));
    const float plainJump = std::fabs(rendered[0] - rendered[static_cast<std::size_t>(loop - 1)]);
    const float foldedJump = std::fabs(folded.front() - folded.back());
    // The steepest step a 441.3 Hz sine of amplitude 0.5 takes between neighbouring samples, about
    // 0.029. A join no larger than this cannot be told from the wave itself.
    const float normalStep = kTwoPi * 441.3f / kRate * 0.5f;
    EXPECT_GT(plainJump, 3.0f * normalStep) << "the fixture must have a seam to mend";
    EXPECT_LE(foldedJump, 1.01f * normalStep);
    // Past the crossfade the render is kept as it was.
    EXPECT_EQ(folded[static_cast<std::size_t>(loop / 2)], rendered[static_cast<std::size_t>(loop / 2)]);
}

TEST(SynthLoops, MixIntoLoopWrapsPastTheEnd) {
    Buffer loop(10, 0.0f);
    // From index 8 at gain 0.5 the values land as 0.5 at 8, 1 at 9, 1.5 at 0 and 2 at 1.
    MixIntoLoop(loop, {1.0f, 2.0f, 3.0f, 4.0f}, 8, 0.5f);
    // A negative start wraps too: -1 is index 9, where 1 is added to the 1 already there. The sums
    // are exact in binary, so the buffers can be compared with ==.
    MixIntoLoop(loop, {1.0f}, -1);
    const Buffer expected = {1.5f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 2.0f};
    EXPECT_EQ(loop, expected);
}

}  // namespace
