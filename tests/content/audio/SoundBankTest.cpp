/*
 * Checks the generated sounds as sample data, without playing them. Clips() makes each recipe's
 * clip once and keeps recipe order, so a test finds a recipe's position and uses it as the index
 * of its clip. Small helpers split channels and measure peak and RMS levels, which the tests hold
 * against bounds for loudness, quiet ends and loop seams; others compare channels, variants, and
 * near with distant bursts. Bank() generates everything a second time: the determinism test
 * compares it with Clips() sample for sample, and the last test installs it into an audio manager
 * and looks sounds up by key.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/SoundBank.h"
#include "framework/audio/AudioManager.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace Sounds = Fireworks::Content::Sounds;
using Sounds::Clip;
using Sounds::Recipe;
using Tamber::Audio::AudioManager;

// Made once for the whole suite: one clip per recipe, in recipe order.
const std::vector<Clip>& Clips() {
    // Built on the first call, so any test can run alone and whichever runs first pays for the
    // synthesis.
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> made;
        for (const Recipe& recipe : Sounds::Recipes()) made.push_back(recipe.make());
        return made;
    }();
    return clips;
}

// A second, independent generation, through the bank.
const Sounds::SoundBank& Bank() {
    static const Sounds::SoundBank bank = Sounds::MakeSoundBank();
    return bank;
}

// Samples are interleaved by frame, so one channel is every Channels()-th value starting at its
// own index. In a stereo clip, channel 1 is data[1], data[3], data[5] and so on.
std::vector<float> Channel(const Engine::AudioClip& clip, int channel) {
    std::vector<float> samples;
    const std::vector<float> data = clip.Floats();
    for (std::size_t i = static_cast<std::size_t>(channel); i < data.size();
         i += static_cast<std::size_t>(clip.Channels()))
        samples.push_back(data[i]);
    return samples;
}

// Takes absolute values, so a negative swing counts as much as a positive one; an empty span gives
// 0.
float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

float RmsOf(std::span<const float> samples) {
    // Summed in double because a ten-second clip at 48000 Hz adds 480,000 small squares, and a
    // float total would lose more and more of each.
    double sum = 0.0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    // An empty span gives 0 rather than a division by zero.
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Rounds down to whole frames: at 48000 Hz, 0.001 seconds is 48 frames.
int FramesOf(float seconds) { return static_cast<int>(seconds * Sounds::kSampleRate); }

// One row of the table below, matched to a recipe by key. Both length limits are inclusive. The
// table is kept apart from the recipes on purpose of comparison, so a new key, format or length
// has to be entered here as well.
struct Expected {
    std::string_view key;
    int channels;
    bool loop;
    float minSeconds, maxSeconds;
};

// What the game needs of each clip: the keys it plays, and how long a sound
// may be for where it is heard (a tap is over before the finger lifts; an
// ambience is long enough that its repeat goes unnoticed).
const Expected kExpected[] = {
    {"TapButton", 1, false, 0.05f, 0.2f},
    {"TapButtonBack", 1, false, 0.05f, 0.2f},
    {"ActionNotPossible", 1, false, 0.2f, 0.6f},
    {"SpentMoney", 1, false, 0.2f, 0.8f},
    {"SpawnMoney", 1, false, 0.2f, 0.8f},
    {"AddMoney", 1, false, 0.1f, 0.4f},
    {"NotEnoughMoney", 1, false, 0.2f, 0.6f},
    {"SpentCrystal", 1, false, 0.2f, 1.0f},
    {"SpawnCrystal", 1, false, 0.2f, 1.2f},
    {"AddCrystal", 1, false, 0.1f, 0.5f},
    {"NotEnoughCrystal", 1, false, 0.2f, 0.6f},
    {"Take", 1, false, 0.1f, 0.4f},
    {"Drop", 1, false, 0.1f, 0.5f},
    {"Purchase", 1, false, 0.4f, 1.5f},
    {"Powder", 1, true, 1.0f, 4.0f},
    {"Stir", 1, false, 0.2f, 0.6f},
    {"Puff", 1, false, 0.15f, 0.5f},
    {"Mixed", 1, false, 0.4f, 1.2f},
    {"RocketFly", 1, false, 2.0f, 3.0f},
    {"AmbientMeadow", 2, true, 8.0f, 12.0f},
    {"AmbientHarbour", 2, true, 8.0f, 12.0f},
    {"AmbientSnow", 2, true, 8.0f, 12.0f},
    {"Ooh", 1, false, 1.5f, 3.0f},
    {"ShowMusic", 1, true, 8.0f, 20.0f},
    {"Explosion0", 1, false, 1.5f, 4.0f},
    {"Explosion1", 1, false, 1.5f, 4.0f},
    {"Explosion2", 1, false, 1.5f, 4.0f},
    {"Explosion3", 1, false, 1.5f, 4.0f},
    {"DistantBurst0", 1, false, 1.5f, 4.0f},
    {"DistantBurst1", 1, false, 1.5f, 4.0f},
    {"DistantBurst2", 1, false, 1.5f, 4.0f},
    {"DistantBurst3", 1, false, 1.5f, 4.0f},
    {"Cheer0", 1, false, 1.5f, 3.5f},
    {"Cheer1", 1, false, 1.5f, 3.5f},
    {"Cheer2", 1, false, 1.5f, 3.5f},
};

// Equal counts, no repeated key and every expected key found together mean that the recipes and
// the table hold exactly the same keys.
TEST(SoundBank, EveryKeyTheGamePlaysHasOneRecipeWithTheRightFormat) {
    const auto recipes = Sounds::Recipes();
    ASSERT_EQ(recipes.size(), std::size(kExpected)) << "a clip the game does not play, or a missing one";
    std::set<std::string_view> keys;
    for (const Recipe& recipe : recipes) EXPECT_TRUE(keys.insert(recipe.key).second) << "twice: " << recipe.key;
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(std::string(expected.key));
        const auto found = std::find_if(recipes.begin(), recipes.end(),
                                        [&](const Recipe& recipe) { return recipe.key == expected.key; });
        // Must stop here when the key is missing: the end position would index past the last clip
        // on the next line.
        ASSERT_NE(found, recipes.end());
        const Clip& clip = Clips()[static_cast<std::size_t>(found - recipes.begin())];
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), expected.key);
        EXPECT_EQ(clip->Frequency(), 48000);
        EXPECT_EQ(clip->Channels(), expected.channels);
        EXPECT_EQ(found->loop, expected.loop);
        EXPECT_GE(clip->Length(), expected.minSeconds);
        EXPECT_LE(clip->Length(), expected.maxSeconds);
    }
}

TEST(SoundBank, LevelsAreCleanAndAudible) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const Clip& clip = Clips()[i];
        SCOPED_TRACE(clip->Name());
        const std::vector<float> data = clip->Floats();
        // Checked apart from the peak because std::max(peak, NaN) keeps peak, so PeakOf would pass
        // over a NaN unnoticed.
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](float sample) { return std::isfinite(sample); }));
        // About -3 dBFS at most, so overlapping plays have room before they clip.
        EXPECT_LE(PeakOf(data), 0.72f);
        // And no quieter than -20 dBFS: nothing is left inaudible by a slip in its mix.
        EXPECT_GE(PeakOf(data), 0.1f);
        // Averaged per channel, since opposite offsets such as +0.01 on the left and -0.01 on the
        // right would cancel in a joint mean.
        for (int channel = 0; channel < clip->Channels(); ++channel) {
            const std::vector<float> samples = Channel(*clip, channel);
            double sum = 0.0;
            for (float sample : samples) sum += sample;
            EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 1e-3) << "DC offset on channel " << channel;
        }
    }
}

TEST(SoundBank, OneShotsStartAndEndInSilence) {
    const auto recipes = Sounds::Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // Loops are left out because they must not fall silent at their ends;
        // LoopsJoinWithoutASeam asks the opposite of them.
        if (recipes[i].loop) continue;
        const Clip& clip = Clips()[i];
        SCOPED_TRACE(clip->Name());
        const std::vector<float> floats = clip->Floats();
        // The span only views the samples, so `floats` has to stay alive as long as `data` is
        // used.
        const std::span<const float> data = floats;
        // The calls on `data` need a clip at least as long as the stretch they take, 5 ms at most.
        // The shortest length kExpected permits is 50 ms.
        EXPECT_LT(std::fabs(data.front()), 1e-3f);
        EXPECT_LT(std::fabs(data.back()), 1e-3f);
        // It rises from silence over a moment rather than stepping in: no click.
        EXPECT_LT(PeakOf(data.first(static_cast<std::size_t>(FramesOf(0.00025f)))), 0.1f);
        // Died away or faded out over a while, not cut off at the last moment.
        EXPECT_LT(PeakOf(data.last(static_cast<std::size_t>(FramesOf(0.005f)))), 0.02f);
    }
}

TEST(SoundBank, LoopsJoinWithoutASeam) {
    const auto recipes = Sounds::Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (!recipes[i].loop) continue;
        const Clip& clip = Clips()[i];
        for (int channel = 0; channel < clip->Channels(); ++channel) {
            SCOPED_TRACE(clip->Name() + " channel " + std::to_string(channel));
            const std::vector<float> samples = Channel(*clip, channel);
            std::vector<float> steps;
            // The steps between neighbouring samples set the limit for the seam, so a noisy loop
            // may jump further than a smooth one. With an RMS step of 0.01, the last and first
            // samples may differ by up to 0.04.
            for (std::size_t f = 1; f < samples.size(); ++f) steps.push_back(samples[f] - samples[f - 1]);
            // The last frame leads into the first like any two neighbours do.
            EXPECT_LE(std::fabs(samples.front() - samples.back()), 4.0f * RmsOf(steps));
            // And the loop does not dip at its ends, as a faded one-shot would.
            const float whole = RmsOf(samples);
            const std::span<const float> all(samples);
            // Measured over one millisecond at each end against the clip's own level: a loop with
            // an RMS of 0.2 must stay above 0.02 there.
            EXPECT_GT(RmsOf(all.first(static_cast<std::size_t>(FramesOf(0.001f)))), 0.1f * whole);
            EXPECT_GT(RmsOf(all.last(static_cast<std::size_t>(FramesOf(0.001f)))), 0.1f * whole);
        }
    }
}

// Uses the normalised correlation of left and right, which is 1 for identical channels, near 0 for
// unrelated ones and -1 for opposite ones. Scaling one channel does not change it, so the same
// signal at two volumes still counts as mono.
TEST(SoundBank, AmbiencesAreStereoNotMonoTwice) {
    for (std::string_view key : {Sounds::AMBIENT_MEADOW, Sounds::AMBIENT_HARBOUR, Sounds::AMBIENT_SNOW}) {
        SCOPED_TRACE(std::string(key));
        const auto recipes = Sounds::Recipes();
        const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.key == key; });
        ASSERT_NE(found, recipes.end());
        const Clip& clip = Clips()[static_cast<std::size_t>(found - recipes.begin())];
        ASSERT_EQ(clip->Channels(), 2);
        const std::vector<float> left = Channel(*clip, 0), right = Channel(*clip, 1);
        double both = 0.0, ll = 0.0, rr = 0.0;
        // Both channels come from the same interleaved clip, so the left one's length serves for
        // the right one too.
        for (std::size_t f = 0; f < left.size(); ++f) {
            both += static_cast<double>(left[f]) * right[f];
            ll += static_cast<double>(left[f]) * left[f];
            rr += static_cast<double>(right[f]) * right[f];
        }
        // For example, left {1, 0} and right {1, 1} give 1 / sqrt(1 * 2), about 0.71, which
        // passes. A silent channel gives 0 / 0, and a NaN fails the comparison.
        EXPECT_LT(both / std::sqrt(ll * rr), 0.9);
    }
}

TEST(SoundBank, ExplosionVariantsSoundDifferent) {
    std::vector<Clip> variants;
    const auto recipes = Sounds::Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i].group == Sounds::EXPLOSION) variants.push_back(Clips()[i]);
    ASSERT_EQ(variants.size(), static_cast<std::size_t>(Sounds::EXPLOSION_VARIANTS));
    for (std::size_t a = 0; a < variants.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a clip with itself; four variants
        // make six pairs.
        for (std::size_t b = a + 1; b < variants.size(); ++b) {
            const std::vector<float> x = variants[a]->Floats(), y = variants[b]->Floats();
            // Lengths may differ, so only the stretch both clips have is compared.
            const std::size_t n = std::min(x.size(), y.size());
            double difference = 0.0, energy = 0.0;
            for (std::size_t f = 0; f < n; ++f) {
                difference += (static_cast<double>(x[f]) - y[f]) * (static_cast<double>(x[f]) - y[f]);
                energy += static_cast<double>(x[f]) * x[f];
            }
            // The squared difference is weighed against the first clip's energy. Identical clips
            // give 0, and a copy at 90% volume gives only 0.01, so both fail.
            EXPECT_GT(difference, 0.2 * energy) << variants[a]->Name() << " and " << variants[b]->Name();
        }
    }
}

// A burst heard from far off has lost its highs: the energy of its sample to
// sample steps (which grows with frequency) is a small share of its energy.
TEST(SoundBank, DistantBurstsAreDullerThanNearOnes) {
    const auto recipes = Sounds::Recipes();
    // Dividing by the energy takes loudness out, so a distant burst cannot pass just by being
    // quieter. Samples 1, -1, 1 give steps of 8 over an energy of 2, so 4, while a constant signal
    // gives 0.
    auto brightness = [](const Clip& clip) {
        const std::vector<float> x = clip->Floats();
        double steps = 0.0, energy = 0.0;
        for (std::size_t f = 1; f < x.size(); ++f) {
            steps += (static_cast<double>(x[f]) - x[f - 1]) * (static_cast<double>(x[f]) - x[f - 1]);
            energy += static_cast<double>(x[f]) * x[f];
        }
        return steps / energy;
    };
    std::vector<double> near, far;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // Both lists fill in recipe order, so index v pairs the v-th near explosion with the v-th
        // distant burst.
        if (recipes[i].group == Sounds::EXPLOSION) near.push_back(brightness(Clips()[i]));
        if (recipes[i].group == Sounds::DISTANT_BURST) far.push_back(brightness(Clips()[i]));
    }
    // Guards the indexing of `far` below. A near value of 0.08 then needs a distant one under
    // 0.02.
    ASSERT_EQ(near.size(), far.size());
    for (std::size_t v = 0; v < near.size(); ++v) EXPECT_LT(far[v], 0.25 * near[v]) << "variant " << v;
}

// The bank is made independently of Clips(), so equal samples mean the same
// sounds come out on every run.
TEST(SoundBank, GenerationIsDeterministic) {
    const Sounds::SoundBank& bank = Bank();
    // The default fields are listed by hand in recipe order, then come the named sounds and the
    // groups, because the comparison below goes by index. A new default recipe needs its field
    // added here, or the size check fails.
    std::vector<Clip> fromBank = {bank.tapButton,    bank.tapButtonBack, bank.actionNotPossible, bank.spentMoney,
                                  bank.spawnMoney,   bank.addMoney,      bank.notEnoughMoney,    bank.spentCrystal,
                                  bank.spawnCrystal, bank.addCrystal,    bank.notEnoughCrystal};
    for (const auto& named : bank.sounds) fromBank.push_back(named.clip);
    for (const auto& group : bank.groups)
        for (const Clip& clip : group.clips) fromBank.push_back(clip);
    ASSERT_EQ(fromBank.size(), Clips().size());
    for (std::size_t i = 0; i < fromBank.size(); ++i) {
        ASSERT_TRUE(fromBank[i]);
        SCOPED_TRACE(Clips()[i]->Name());
        EXPECT_EQ(fromBank[i]->Name(), Clips()[i]->Name()) << "the bank lays clips out in recipe order";
        const std::vector<float> x = fromBank[i]->Floats(), y = Clips()[i]->Floats();
        // This form of std::equal reads as many samples from `y` as `x` has, so the sizes must
        // match first.
        ASSERT_EQ(x.size(), y.size());
        EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin()));
    }
}

// Adds nothing to the scene fixture; it gives the installation test a suite name of its own.
class InstallSoundsTest : public TestSupport::SceneFixture {};

TEST_F(InstallSoundsTest, TheManagerAnswersEveryKeyTheGamePlays) {
    auto& object = Create("Audio");
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    // The entry holds a real clip, so looking up "Stale" after the installation would succeed if
    // the old list were still there.
    manager.sounds = {{"Stale", Clips()[0]}};
    Sounds::Install(Bank(), manager);

    const std::string_view defaults[] = {
        AudioManager::TAP_BUTTON,       AudioManager::TAP_BUTTON_BACK,   AudioManager::ACTION_NOT_POSSIBLE,
        AudioManager::SPENT_MONEY,      AudioManager::SPAWN_MONEY,       AudioManager::ADD_MONEY,
        AudioManager::NOT_ENOUGH_MONEY, AudioManager::SPENT_CRYSTAL,     AudioManager::SPAWN_CRYSTAL,
        AudioManager::ADD_CRYSTAL,      AudioManager::NOT_ENOUGH_CRYSTAL};
    for (std::string_view key : defaults) {
        const Clip clip = manager.GetClipDefault(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_EQ(clip->Name(), key) << "each default field holds its own sound";
    }
    const std::string_view named[] = {
        Sounds::TAKE,       Sounds::DROP,           Sounds::PURCHASE,        Sounds::POWDER,
        Sounds::ROCKET_FLY, Sounds::AMBIENT_MEADOW, Sounds::AMBIENT_HARBOUR, Sounds::AMBIENT_SNOW};
    for (std::string_view key : named) {
        const Clip clip = manager.GetClip(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_EQ(clip->Name(), key);
    }
    EXPECT_EQ(manager.GetGroupSize(Sounds::EXPLOSION), Sounds::EXPLOSION_VARIANTS);
    for (int i = 0; i < Sounds::EXPLOSION_VARIANTS; ++i) {
        // A group member is asked for by the group's key with its index appended, as in
        // "Explosion0".
        const std::string key = std::string(Sounds::EXPLOSION) + std::to_string(i);
        const Clip clip = manager.GetClip(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_EQ(clip->Name(), key) << "members in index order";
    }
    // The variants run from 0 to 3, so 4 is the first index past the end and must give no clip.
    // Adding a variant means changing this key too.
    EXPECT_FALSE(manager.GetClip("Explosion4"));
    EXPECT_FALSE(manager.GetClip("Stale")) << "installing replaces the lists rather than adding to them";
}

}  // namespace
