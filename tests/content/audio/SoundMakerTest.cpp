#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/SoundBank.h"
#include "content/audio/SoundMaker.h"
#include "framework/audio/AudioManager.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace Sounds = Fireworks::Content::Sounds;
using Sounds::Clip;
using Sounds::EnSlot;
using Sounds::Recipe;
using Sounds::SoundMaker;
using Tamber::Audio::AudioManager;

bool SameBytes(const Clip& a, const Clip& b) {
    if (!a || !b) return false;
    if (a->Format() != b->Format() || a->Channels() != b->Channels() || a->Frequency() != b->Frequency() ||
        a->Samples() != b->Samples() || a->Name() != b->Name())
        return false;
    // Element by element: an empty span's data() may be null, which memcmp must not be given.
    return std::ranges::equal(a->Data(), b->Data()) && std::ranges::equal(a->Data16(), b->Data16());
}

Clip Answer(const AudioManager& manager, const Recipe& recipe) {
    return recipe.slot == EnSlot::DEFAULT ? manager.GetClipDefault(recipe.key) : manager.GetClip(recipe.key);
}

class SoundMakerTest : public TestSupport::SceneFixture {
protected:
    AudioManager& Manager(const std::string& name) {
        auto& object = Create(name);
        object.SetActive(false);
        return object.AddComponent<AudioManager>();
    }
    static void Activate(AudioManager& manager) { manager.GetGameObject().SetActive(true); }
};

// Threads make the clips front to back while this thread asks for them back to front, so both
// meet over clips the other is making; the frames then fill the manager in. Every clip must come
// out as the all-at-once bank has it, in the same place.
TEST_F(SoundMakerTest, ClipsMadeBitByBitAreTheWholeBanksByteForByte) {
    const Sounds::SoundBank bank = Sounds::MakeSoundBank();
    AudioManager& whole = Manager("Whole");
    Sounds::Install(bank, whole);

    SoundMaker maker;
    AudioManager& progressive = Manager("Progressive");
    Sounds::Install(maker, progressive);
    Activate(progressive);
    maker.MakeInBackground(2);
    const auto recipes = Sounds::Recipes();
    for (std::size_t i = recipes.size(); i-- > 0;) ASSERT_TRUE(maker.Get(i)) << recipes[i].key;
    StepFrames(2);
    EXPECT_FALSE(progressive.clipOnDemand) << "a complete bank no longer asks the maker";

    for (std::size_t i = 0; i < recipes.size(); ++i) {
        SCOPED_TRACE(std::string(recipes[i].key));
        const Clip placed = Answer(progressive, recipes[i]);
        EXPECT_EQ(placed, maker.Get(i)) << "made once, whoever asked";
        EXPECT_TRUE(SameBytes(placed, Answer(whole, recipes[i])));
    }
    EXPECT_EQ(progressive.sounds.size(), whole.sounds.size());
    ASSERT_EQ(progressive.groups.size(), whole.groups.size());
    for (std::size_t g = 0; g < whole.groups.size(); ++g) {
        EXPECT_EQ(progressive.groups[g].key, whole.groups[g].key);
        EXPECT_EQ(progressive.groups[g].clips.size(), whole.groups[g].clips.size());
    }
}

// The page's way: no threads, a few clips a frame. A sound played before its turn plays at once,
// and the start screen's clips come first.
TEST_F(SoundMakerTest, FramesMakeTheClipsInTurnAndAPlayNeverWaitsForItsTurn) {
    SoundMaker maker;
    AudioManager& manager = Manager("Audio");
    Sounds::Install(maker, manager);
    auto* fill = manager.GetGameObject().GetComponent<Sounds::SoundFill>();
    ASSERT_NE(fill, nullptr);
    fill->frameSeconds = 0.0;  // one clip a frame
    Activate(manager);

    const auto recipes = Sounds::Recipes();
    const std::size_t music = [&] {
        for (std::size_t i = 0; i < recipes.size(); ++i)
            if (recipes[i].key == Sounds::SHOW_MUSIC) return i;
        return recipes.size();
    }();
    ASSERT_FALSE(maker.Made(music));
    const Engine::Ref<Engine::AudioSource> played =
        AudioManager::Play(Sounds::SHOW_MUSIC, AudioManager::EnAudioType::MUSIC, true);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->clip, maker.Made(music)) << "made on demand, and kept for its turn";

    StepFrames(1);
    EXPECT_TRUE(manager.tapButton) << "the start screen's tap is made first";
    std::size_t made = 0;
    for (std::size_t i = 0; i < recipes.size(); ++i) made += maker.Made(i) ? 1 : 0;
    EXPECT_EQ(made, 2u) << "one clip a frame, besides the one played";

    StepFrames(static_cast<int>(recipes.size()));
    EXPECT_TRUE(maker.Done());
    EXPECT_FALSE(manager.clipOnDemand);
    for (const Recipe& recipe : recipes) EXPECT_TRUE(Answer(manager, recipe)) << recipe.key;
    EXPECT_FALSE(fill->Enabled()) << "nothing left to do each frame";
}

// Closing the game while clips are made: the threads end after the clips in hand, and what was
// not made yet is still made on demand (a scene saving its way out may still play).
TEST_F(SoundMakerTest, StoppingEarlyEndsPromptlyAndLeavesOnDemandWorking) {
    for (int round = 0; round < 3; ++round) {
        // A scene of its own each time: its manager asks only this round's maker.
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        SoundMaker maker;
        AudioManager& manager = Manager("Audio");
        Sounds::Install(maker, manager);
        Activate(manager);
        maker.MakeInBackground(4);
        StepFrames(1);
        const auto before = std::chrono::steady_clock::now();
        maker.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2))
            << "waits for the clips in hand only";
        EXPECT_FALSE(maker.InBackground());
        EXPECT_TRUE(AudioManager::Play(Sounds::CHEER, 2)) << "made on demand after the stop";
    }
    // And a maker dropped while its threads run, with nobody stopping it first.
    {
        SoundMaker dropped;
        dropped.MakeInBackground(4);
    }
}

}  // namespace
