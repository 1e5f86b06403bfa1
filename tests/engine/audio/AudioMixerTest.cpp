/*
 * Checks how mixer groups and snapshots shape what playing sources add up to. A group's own volume
 * is multiplied with those of its parents, and snapshots set these volumes at once or over time.
 * The tests switch snapshots and compare the groups' reported volumes with the level actually
 * rendered. Rendered levels must be read through SteadyLevel(), because a gain change reaches the
 * output over a ramp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::AudioFixture;
using AudioTesting::kRampFrames;
using Engine::AudioMixer;
using Engine::AudioMixerGroup;

constexpr float kHalfDb = -6.0206f;  // 20 log10(0.5)

class AudioMixerTest : public AudioFixture {
protected:
    // Members are initialised in the order declared: the groups need the mixer, and Ui needs Sound
    // as its parent. The tree is Master over Music and Sound, with Ui under Sound.
    AudioMixer& mixer = Create("mixer").AddComponent<AudioMixer>();
    AudioMixerGroup& music = mixer.AddGroup("Music");
    AudioMixerGroup& sound = mixer.AddGroup("Sound");
    AudioMixerGroup& ui = mixer.AddGroup("Ui", &sound);

    // What the playing sources add up to once every ramp has settled.
    float SteadyLevel() {
        // This stretch is rendered and thrown away so that gain changes finish; the single frame
        // after it holds the settled level.
        Render(3 * kRampFrames);
        return Render(1).Left(0);
    }
    Engine::AudioSource& PlayingOn(AudioMixerGroup& group) {
        // A constant signal of 1.0 makes the rendered sample equal to the gain itself, and two
        // sources at full volume read as 2.0.
        auto& source = Source(AudioTesting::Constant(1.0f, 64), true);
        source.outputAudioMixerGroup = &group;
        source.Play();
        return source;
    }
};

std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
    std::vector<std::string> paths;
    for (auto* group : groups) paths.push_back(group->Path());
    return paths;
}

// A query matches a group when its names appear whole and side by side in the group's path.
// "Sound" therefore also returns Ui beneath it, "Mas" fails as a partial name, and "Master/Ui"
// fails because it skips Sound. An empty query matches every group.
TEST_F(AudioMixerTest, FindsGroupsByWholeNamesAlongTheirPath) {
    using P = std::vector<std::string>;
    struct Case {
        const char* query;
        P paths;
    };
    const Case cases[] = {
        {"Master", {"Master", "Master/Music", "Master/Sound", "Master/Sound/Ui"}},
        {"", {"Master", "Master/Music", "Master/Sound", "Master/Sound/Ui"}},
        {"Sound", {"Master/Sound", "Master/Sound/Ui"}},
        {"Master/Sound", {"Master/Sound", "Master/Sound/Ui"}},
        {"Ui", {"Master/Sound/Ui"}},
        {"Mas", {}},
        {"Master/Ui", {}},
        {"Sound/Music", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Paths(mixer.FindMatchingGroups(c.query)), c.paths) << '"' << c.query << '"';
    EXPECT_EQ(&mixer.AddGroup("Ui", &sound), &ui) << "a name is added once per parent";
    // Master counts as a group too, and the repeated AddGroup added nothing.
    EXPECT_EQ(mixer.GroupCount(), 4u);
}

TEST_F(AudioMixerTest, SnapshotsAreFoundByNameAndTheFirstOneHolds) {
    EXPECT_EQ(mixer.TargetSnapshot(), nullptr);
    // The volume is set after the snapshot was added and already became the target, yet the mixer
    // must follow the edit.
    auto& quiet = mixer.AddSnapshot("Quiet").SetVolume(mixer.Master(), kHalfDb);
    auto& loud = mixer.AddSnapshot("Loud");
    EXPECT_EQ(mixer.FindSnapshot("Quiet"), &quiet);
    EXPECT_EQ(mixer.FindSnapshot("Loud"), &loud);
    EXPECT_EQ(mixer.FindSnapshot("quiet"), nullptr);
    EXPECT_EQ(&mixer.AddSnapshot("Loud"), &loud);
    EXPECT_EQ(mixer.TargetSnapshot(), &quiet);
    EXPECT_NEAR(mixer.Master().Volume(), 0.5f, 1e-5f) << "the first snapshot applies at once, edits included";
}

TEST_F(AudioMixerTest, VolumesAreDecibelsMultipliedDownTheTree) {
    PlayingOn(ui);
    struct Case {
        float masterDb, soundDb;
        float heard;
    };
    // Factors multiply along the path, so +6.02 dB on Master (2.0) and -6.02 dB on Sound (0.5)
    // give 1.0. The -120 dB row passes either as exact silence or as the plain factor 1e-6, which
    // lies within the tolerance.
    const Case cases[] = {
        {0, 0, 1.0f},
        {kHalfDb, 0, 0.5f},
        {kHalfDb, kHalfDb, 0.25f},
        {-kHalfDb, kHalfDb, 1.0f},
        {AudioMixer::kSilenceDecibels, 0, 0.0f},
        {0, -120, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masterDb << " dB over " << c.soundDb << " dB");
        // The row's index makes the name unique; a repeated name would return the earlier snapshot
        // with its old volumes.
        auto& snapshot = mixer.AddSnapshot("case " + std::to_string(&c - cases));
        snapshot.SetVolume(mixer.Master(), c.masterDb).SetVolume(sound, c.soundDb);
        snapshot.TransitionTo(0.0f);
        EXPECT_NEAR(ui.EffectiveVolume(), c.heard, 1e-5f);
        EXPECT_EQ(ui.Volume(), 1.0f) << "a group the snapshot leaves alone is at 0 dB";
        EXPECT_NEAR(SteadyLevel(), c.heard, 1e-5f);
        EXPECT_EQ(music.EffectiveVolume(), mixer.Master().Volume());
    }
}

TEST_F(AudioMixerTest, MuteSnapshotSilencesThePlayingSourceAndDefaultBringsItBack) {
    // Added first, so it is the snapshot in force before the test switches to another.
    auto& unmuted = mixer.AddSnapshot("Default");
    auto& muted = mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), AudioMixer::kSilenceDecibels);
    auto& other = Create("other mixer").AddComponent<AudioMixer>();
    other.AddSnapshot("Default");
    auto& source = PlayingOn(music);
    auto& elsewhere = PlayingOn(other.Master());
    ASSERT_NEAR(SteadyLevel(), 2.0f, 1e-5f) << "both sources";

    muted.TransitionTo(0.0f);
    EXPECT_NEAR(SteadyLevel(), 1.0f, 1e-5f) << "only the other mixer's source is heard";
    EXPECT_TRUE(source.IsPlaying());
    const float before = source.Time();
    // 100 is not a multiple of the clip's 64 frames. After 128, a looping source would be back at
    // the same time and look as if it had stopped.
    Render(100);
    EXPECT_NE(source.Time(), before) << "a muted source keeps its place moving";

    unmuted.TransitionTo(0.0f);
    EXPECT_NEAR(SteadyLevel(), 2.0f, 1e-5f);
    EXPECT_TRUE(elsewhere.IsPlaying());
}

TEST_F(AudioMixerTest, TransitionsRunLinearlyInRealTimeFromWhereTheGroupsAre) {
    auto& unmuted = mixer.AddSnapshot("Default");
    auto& muted = mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), AudioMixer::kSilenceDecibels);
    // Game time stands still from here, so any movement below can only come from real time.
    scene->SetTimeScale(0.0f);
    muted.TransitionTo(1.0f);
    EXPECT_EQ(mixer.Master().Volume(), 1.0f);
    StepSeconds(0.5f);
    // The blend is linear in gain, not in decibels: from 1 to 0, half the time gives 0.5.
    EXPECT_NEAR(mixer.Master().Volume(), 0.5f, 0.02f) << "halfway after half the time, paused game time or not";

    // The new transition takes its full second for the remaining distance, so after half of it the
    // gain is 0.5 + 0.25 = 0.75. The later 0.6 s runs past the end, where the gain must be exactly
    // 1.
    unmuted.TransitionTo(1.0f);  // turns back from 0.5
    StepSeconds(0.5f);
    EXPECT_NEAR(mixer.Master().Volume(), 0.75f, 0.02f);
    StepSeconds(0.6f);
    EXPECT_EQ(mixer.Master().Volume(), 1.0f);
    EXPECT_EQ(mixer.TargetSnapshot(), &unmuted);
}

TEST_F(AudioMixerTest, SourceOfADestroyedMixerPlaysStraightToTheOutput) {
    mixer.AddSnapshot("Half").SetVolume(mixer.Master(), kHalfDb);
    auto& source = PlayingOn(music);
    EXPECT_NEAR(SteadyLevel(), 0.5f, 1e-5f);
    scene->Destroy(mixer.GetGameObject());
    StepFrames(1);
    // The source's reference to the group empties itself when the mixer goes, so the source is not
    // left pointing at a dead group and plays on at full level.
    EXPECT_FALSE(source.outputAudioMixerGroup);
    EXPECT_NEAR(SteadyLevel(), 1.0f, 1e-5f);
}

}  // namespace
