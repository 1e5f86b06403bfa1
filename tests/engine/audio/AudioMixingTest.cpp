/*
 * Plays sources in a small scene, renders their output into plain sample buffers and compares it
 * frame by frame with values worked out by hand. The usual path is Source to build an object, Play
 * to start it, Render to advance the sound, then checks on the returned samples and on the
 * source's own state. Sound moves on only when Render is called, while destroying things needs
 * StepFrames to take effect. Since starts and stops are ramped, exact comparisons wait until more
 * than kRampFrames frames have passed. Cases within a test share one scene, so each ends its sound
 * before the next is measured.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::AudioFixture;
using AudioTesting::ClipPtr;
using AudioTesting::kRampFrames;
using AudioTesting::kRate;
using AudioTesting::kSlew;
using AudioTesting::Stereo;
using Engine::AudioClip;
using Engine::AudioSource;

class AudioMixingTest : public AudioFixture {};

TEST_F(AudioMixingTest, PlayingSourceRendersItsClipOnceFadedIn) {
    std::vector<float> interleaved;
    // The two channels differ in frequency and amplitude, so swapped or merged channels cannot
    // pass the comparison.
    for (int f = 0; f < 1000; ++f) {
        interleaved.push_back(std::sin(static_cast<float>(f) * 0.05f));
        interleaved.push_back(0.5f * std::cos(static_cast<float>(f) * 0.03f));
    }
    struct Case {
        const char* what;
        int channels;
        Engine::EnSampleFormat format;
        float tolerance;  // 16 bits round each sample by up to half a step
    };
    for (const Case c : {Case{"mono: the one channel on both sides", 1, Engine::EnSampleFormat::FLOAT, 1e-5f},
                         Case{"stereo: each channel on its side", 2, Engine::EnSampleFormat::FLOAT, 1e-5f},
                         Case{"mono, kept in 16 bits", 1, Engine::EnSampleFormat::INT16, 1e-5f + 0.5f / 32767.0f},
                         Case{"stereo, kept in 16 bits", 2, Engine::EnSampleFormat::INT16, 1e-5f + 0.5f / 32767.0f}}) {
        SCOPED_TRACE(c.what);
        std::vector<float> samples = interleaved;
        // The mono case packs the left samples into the front half, reading from the untouched
        // interleaved copy, and the resize then drops the rest. For stereo the resize changes
        // nothing, as 2000 samples are already there.
        if (c.channels == 1)
            for (int f = 0; f < 1000; ++f) samples[static_cast<std::size_t>(f)] = interleaved[2 * f];
        samples.resize(static_cast<std::size_t>(1000 * c.channels));
        ClipPtr clip = AudioClip::Create("clip", samples, c.channels, kRate, c.format);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), 1000);
        if (c.format == Engine::EnSampleFormat::INT16) {
            EXPECT_TRUE(clip->Data().empty()) << "no float copy beside the 16-bit one";
            EXPECT_EQ(clip->Data16().size(), samples.size());
        }
        auto& source = Source(std::move(clip));
        source.volume = 0.5f;
        source.Play();
        // Nothing outside may keep the clip alive: the playing sound must hold it itself.
        source.clip.reset();

        const Stereo out = Render(1000);
        // Frames up to kRampFrames are still fading in and would not match the clip times the
        // volume. A stride of 7 keeps the check cheap while landing on both odd and even frames.
        for (int f = kRampFrames + 1; f < 1000; f += 7) {
            const float left = samples[static_cast<std::size_t>(f * c.channels)];
            // For mono this is the same index as the left one (f + 0). For stereo it is the sample
            // after it, so frame 10 compares samples 20 and 21.
            const float right = samples[static_cast<std::size_t>(f * c.channels + c.channels - 1)];
            ASSERT_NEAR(out.Left(f), 0.5f * left, c.tolerance) << "frame " << f;
            ASSERT_NEAR(out.Right(f), 0.5f * right, c.tolerance) << "frame " << f;
        }
        EXPECT_FALSE(source.IsPlaying()) << "1000 frames at the output rate is the whole clip";
        // The cases share the scene, and the destruction takes effect only once a frame is
        // stepped.
        scene->Destroy(source.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(AudioMixingTest, ResamplesLinearlyFromTheClipRateAndPitch) {
    // A straight ramp survives linear interpolation exactly, so every output
    // frame f must read clip position f * step.
    std::vector<float> ramp(4000);
    // At the largest step, 2.0, a render of 1000 frames reads up to clip frame 1998, so the
    // 4000-frame ramp never runs out.
    for (std::size_t f = 0; f < ramp.size(); ++f) ramp[f] = static_cast<float>(f) / 4000.0f;
    struct Case {
        int clipRate;
        float pitch;
        double step;  // clip frames per output frame
    };
    // The step is clipRate / 48000 * pitch. For example 32000 Hz at pitch 1.5 gives exactly 1.0,
    // so the two factors must be multiplied together rather than applied one instead of the other.
    for (const Case c : {Case{24000, 1.0f, 0.5}, Case{96000, 1.0f, 2.0}, Case{48000, 2.0f, 2.0},
                         Case{44100, 1.0f, 44100.0 / 48000.0}, Case{32000, 1.5f, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at pitch " + std::to_string(c.pitch));
        auto& source = Source(AudioClip::Create("ramp", ramp, 1, c.clipRate));
        source.pitch = c.pitch;
        source.Play();
        const Stereo out = Render(1000);
        for (int f = kRampFrames + 1; f < 1000; f += 13)
            ASSERT_NEAR(out.Left(f), static_cast<float>(f * c.step / 4000.0), 1e-5f) << "frame " << f;
        // Time is the position in the clip, not the time elapsed: 1000 output frames at pitch 2 on
        // a 48000 Hz clip give 2000 / 48000 = 0.0417 s, twice what was heard.
        EXPECT_NEAR(source.Time(), 1000 * c.step / c.clipRate, 1e-6);
        // The stopped sound fades out during the next case's render. That case starts checking
        // after kRampFrames, when the tail has gone.
        source.Stop();
    }
}

TEST_F(AudioMixingTest, OneShotStopsByItselfAtTheEndOfItsClip) {
    // 0.02 s either way: 960 frames at the output rate, 480 at half of it.
    for (const int clipRate : {kRate, kRate / 2}) {
        SCOPED_TRACE(clipRate);
        auto& source = Source(AudioTesting::Constant(0.5f, clipRate / 50, clipRate));
        source.Play();
        Render(600);
        EXPECT_TRUE(source.IsPlaying());
        // Both rates give 0.0125 s here: 600 frames of 48000 Hz, or 300 clip frames of 24000 Hz.
        EXPECT_NEAR(source.Time(), 600.0f / kRate, 1e-6f);

        // The clip lasts 960 output frames and 600 are already rendered, so it ends at frame 360
        // of this buffer. Frame 350 must still be at full level, because a clip that runs out by
        // itself is not faded early, and frame 361 must be silent.
        const Stereo out = Render(600);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0f);
        EXPECT_EQ(Mix().PlayingCount(), 0u);
        EXPECT_NEAR(out.Left(350), 0.5f, 1e-6f) << "still playing just before the end";
        EXPECT_EQ(out.MaxAbs(361), 0.0f) << "silent from the end on";
    }
}

TEST_F(AudioMixingTest, LoopingSourceLoopsWithoutAGap) {
    // A clip of whole periods, looped, must render one unbroken wave across
    // every seam, including seams that fall between output frames.
    struct Case {
        int clipRate;
        int period;       // clip frames
        float tolerance;  // linear interpolation's own error on that period
    };
    // The tolerances follow from the chord between two clip frames lying below the curve. With a
    // period of 50 the midpoint is low by a factor of cos(pi / 50), about 0.002 at the peak. With
    // a period of 100 it is about 0.0005. The 44100 Hz clip of 300 frames lasts 326.5 output
    // frames, which is what puts its seams between frames.
    for (const Case c : {Case{kRate, 100, 1e-5f}, Case{24000, 50, 3e-3f}, Case{44100, 100, 1e-3f}}) {
        SCOPED_TRACE(c.clipRate);
        auto& source = Source(AudioTesting::Cosine(c.period, 3, c.clipRate), true);
        source.Play();
        // Rendering in two halves also checks that the position carries over from one Render call
        // to the next.
        Stereo out = Render(1500);
        out += Render(1500);
        const double hertz = static_cast<double>(c.clipRate) / c.period;
        for (int f = kRampFrames + 1; f < out.Frames(); ++f) {
            const auto expected = static_cast<float>(std::cos(2.0 * std::numbers::pi * hertz * f / kRate));
            ASSERT_NEAR(out.Left(f), expected, c.tolerance) << "frame " << f;
        }
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_LT(source.Time(), 3.0f * c.period / c.clipRate) << "the position wraps";
        source.Stop();
    }
}

TEST_F(AudioMixingTest, StartsAndStopsRampInsteadOfClicking) {
    // Full-scale DC is the worst case: without a ramp a start or stop jumps by 1.
    Create("ears").AddComponent<Engine::AudioListener>();
    auto& mixer = Create("mixer").AddComponent<Engine::AudioMixer>();
    auto& unmuted = mixer.AddSnapshot("Default");
    // Only the master volume differs between the two snapshots, so moving to this one silences
    // whatever is routed to the master group.
    auto& muted = mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), Engine::AudioMixer::kSilenceDecibels);

    struct Case {
        const char* what;
        bool playingBefore;
        bool spatial;  // starts half a unit to the listener's left
        bool silentAfter;
        std::function<void(AudioSource&)> act;
    };
    // Each action runs between two renders that are joined afterwards. The destroying cases step a
    // frame themselves, because the sound has to fade out even though its source no longer exists.
    const Case cases[] = {
        {"Play", false, false, false, [](AudioSource& s) { s.Play(); }},
        {"Stop", true, false, true, [](AudioSource& s) { s.Stop(); }},
        {"destroying the source", true, false, true, [this](AudioSource& s) { scene->Destroy(s), StepFrames(1); }},
        {"destroying its object", true, false, true,
         [this](AudioSource& s) { scene->Destroy(s.GetGameObject()), StepFrames(1); }},
        {"deactivating its object", true, false, true, [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"Play again while playing", true, false, false, [](AudioSource& s) { s.Play(); }},
        {"a mute snapshot at once", true, false, true, [&](AudioSource&) { muted.TransitionTo(0.0f); }},
        {"a 3D source jumping from left to right", true, true, false,
         [](AudioSource& s) {
             s.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the mute left behind by the snapshot case, so that later cases start at full
        // volume.
        unmuted.TransitionTo(0.0f);
        auto& source = Source(AudioTesting::Constant(1.0f, 100), true, {-0.5f, 0.0f, 0.0f});
        source.outputAudioMixerGroup = &mixer.Master();
        source.spatialBlend = c.spatial ? 1.0f : 0.0f;
        if (c.playingBefore) {
            source.Play();
            // Two ramp lengths let the fade-in finish, so the steps measured afterwards come from
            // the action alone.
            Render(2 * kRampFrames);
        }
        // Some cases destroy the source or its object, so it is cleaned up through a Ref.
        const Engine::Ref<Engine::GameObject> object(source.GetGameObject());
        // Without this frame in front, a jump between the old level and the first changed frame
        // would fall outside MaxStep's view.
        Stereo out = Render(1);  // the level just before the change
        c.act(source);
        out += Render(3 * kRampFrames);
        // Two gains can move at once (one side fed from both clip channels).
        EXPECT_LE(out.MaxStep(), 2.0f * kSlew * 1.001f);
        // The change happens after frame 0 and a full-scale ramp takes kRampFrames, so from 2 *
        // kRampFrames on the output has settled at either silence or full level.
        if (c.silentAfter)
            EXPECT_EQ(out.MaxAbs(2 * kRampFrames), 0.0f);
        else
            EXPECT_GT(out.MaxAbs(2 * kRampFrames), 0.9f);
        // The Ref is empty when the action has already destroyed the object. The render after the
        // step plays out the fade, so that no tail reaches the next case.
        if (object) scene->Destroy(*object.Get());
        StepFrames(1);
        Render(3 * kRampFrames);
    }
}

TEST_F(AudioMixingTest, ManySoundsStoppedAtOnceAllEndSilent) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        // Forty sounds at 0.01 add up to 0.4, well inside full scale, so none of them is hidden by
        // clipping.
        sources.push_back(&Source(AudioTesting::Constant(0.01f, 100), true));
        sources.back()->Play();
    }
    Render(2 * kRampFrames);
    for (AudioSource* source : sources) source->Stop();
    const Stereo out = Render(2 * kRampFrames);
    // All the fades end in the same render, so the engine has to drop 40 sounds at once without
    // skipping one.
    EXPECT_EQ(out.MaxAbs(kRampFrames + 1), 0.0f);
    EXPECT_EQ(Mix().PlayingCount(), 0u);
}

TEST_F(AudioMixingTest, NothingPlaysThatCannotBeHeard) {
    Engine::ScopedLogCapture log;
    auto& noClip = Source(nullptr);
    auto& emptyClip = Source(AudioClip::Create("empty", {}, 1, kRate));
    auto& inactive = Source(AudioTesting::Constant(1.0f, 100));
    inactive.GetGameObject().SetActive(false);
    auto& disabled = Source(AudioTesting::Constant(1.0f, 100));
    disabled.SetEnabled(false);
    // Each source fails for a different reason, and Play must both leave it stopped and log once.
    // The two sources that do have samples use full scale, so a leak would show in the render
    // below.
    for (AudioSource* source : {&noClip, &emptyClip, &inactive, &disabled}) {
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(log.Lines().size(), 4u) << "one line for each refusal";
    EXPECT_EQ(Render(100).MaxAbs(), 0.0f);
    // A null buffer must be tolerated; the test only finishes if this call returns.
    Mix().Render(nullptr, 100);
}

TEST_F(AudioMixingTest, ClipsRefuseSamplesThatAreNotPcmFrames) {
    Engine::ScopedLogCapture log;
    // Each call breaks one rule only. Six samples divide evenly into three channels, so the
    // channel count is what is refused, and five samples in two channels leave half a frame over.
    EXPECT_EQ(AudioClip::Create("three", std::vector<float>(6), 3, kRate), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", std::vector<float>(6), 1, 0), nullptr);
    EXPECT_EQ(AudioClip::Create("partial", std::vector<float>(5), 2, kRate), nullptr);
    EXPECT_TRUE(log.Contains("partial"));
    const auto clip = AudioClip::Create("ok", std::vector<float>(48000), 2, 16000);
    ASSERT_NE(clip, nullptr);
    // Samples counts frames, not floats: 48000 values in two channels make 24000 frames, which
    // last 1.5 s at 16000 Hz.
    EXPECT_EQ(clip->Samples(), 24000);
    EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
}

}  // namespace
