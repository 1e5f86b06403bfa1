/*
 * Checks how AudioManager finds the clip for a key, gives each play its own source on the mixer of
 * its type, ends one-shots on a timer, and keeps the sound and music switches in the preference
 * store. The fixture builds two mixers with a Default and a Mute snapshot, then a manager that is
 * configured while its object is inactive. Tests play through the static calls, which reach that
 * manager, and read playingSources, where a new play is added at the back. Timers advance when a
 * test steps the scene, so the checks sit just before and just after the moment something is due.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::AudioMixer;
using Engine::AudioSource;
using Engine::Ref;
using Tamber::Audio::AudioManager;
using Tamber::Save::SaveManager;
using Clip = AudioManager::Clip;
using Type = AudioManager::EnAudioType;

// Clips at a low rate keep the tests small; the engine resamples them anyway.
Clip ClipOf(float seconds, float level = 0.5f, const char* name = "clip") {
    // At 1000 samples a second in one channel, 0.1 s becomes 100 samples. All samples have the
    // same level, so a rendered mix can be checked as a plain sum of levels.
    return Engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), level), 1,
                                     1000);
}

// A store in memory that counts what is written to it.
class CountingStore final : public Engine::PreferenceStore {
public:
    // Counts calls that would change the store, deletions included; reads leave it alone.
    int writes = 0;

    int GetInt(std::string_view key, int defaultValue) const override { return inner.GetInt(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner.GetString(key, defaultValue);
    }
    Kind KindOf(std::string_view key) const override { return inner.KindOf(key); }
    bool SetInt(std::string_view key, int value) override {
        // Counted before forwarding, so writing a value that is already stored, or one that the
        // inner store refuses, still counts.
        ++writes;
        return inner.SetInt(key, value);
    }
    bool SetFloat(std::string_view key, float value) override {
        ++writes;
        return inner.SetFloat(key, value);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        ++writes;
        return inner.SetString(key, value);
    }
    bool DeleteKey(std::string_view key) override {
        ++writes;
        return inner.DeleteKey(key);
    }

private:
    Engine::MemoryPreferenceStore inner;
};

class AudioManagerTest : public TestSupport::SceneFixture {
protected:
    // The mixers are made while the fixture is constructed. This works because the base class,
    // which owns the scene that Create uses, is constructed first.
    AudioMixer& soundMixer = MakeMixer("Sound mixer");
    AudioMixer& musicMixer = MakeMixer("Music mixer");

    AudioMixer& MakeMixer(const char* name) {
        auto& mixer = Create(name).AddComponent<AudioMixer>();
        // Nothing is set on this snapshot, so the master stays at full volume, while Mute takes
        // the same master group down to silence.
        mixer.AddSnapshot("Default");
        mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), AudioMixer::kSilenceDecibels);
        return mixer;
    }
    // Set up the way the scene is loaded: settings first, then the object becomes active.
    AudioManager& Manager(const std::function<void(AudioManager&)>& configure = {}) {
        auto& object = Create("Audio");
        // On an inactive object the manager does not start up yet, so the mixers and the test's
        // own settings are in place when it wakes.
        object.SetActive(false);
        auto& manager = object.AddComponent<AudioManager>();
        manager.soundMixer = &soundMixer;
        manager.musicMixer = &musicMixer;
        // Calling an empty std::function throws, so a test that passes no configuration has to
        // skip this step.
        if (configure) configure(manager);
        object.SetActive(true);
        return manager;
    }
    // Lists the keys in the order of playingSources, oldest play first, so a test can check both
    // what is listed and in what order.
    static std::vector<std::string> Keys(const AudioManager& manager) {
        std::vector<std::string> keys;
        for (const auto& pair : manager.playingSources) keys.push_back(pair.key);
        return keys;
    }
};

TEST_F(AudioManagerTest, NamedSoundsComeFirstThenGroupsInListOrder) {
    const Clip named = ClipOf(0.1f), firstDup = ClipOf(0.1f), secondDup = ClipOf(0.1f);
    std::vector<Clip> a1, a;
    // The sizes make the keys collide: three members of A1 form A10 to A12, and fourteen members
    // of A form A0 to A13, so A10, A11 and A12 are each formed twice.
    for (int i = 0; i < 3; ++i) a1.push_back(ClipOf(0.1f));
    for (int i = 0; i < 14; ++i) a.push_back(ClipOf(0.1f));
    auto& manager = Manager([&](AudioManager& m) {
        m.sounds = {{"B0", named}, {"Dup", firstDup}, {"Dup", secondDup}};
        m.groups = {{"A1", a1}, {"A", a}, {"B", {ClipOf(0.1f)}}};
    });
    struct Case {
        const char* key;
        Clip expected;
        const char* why;
    };
    const Case cases[] = {
        {"B0", named, "a named sound before a group member with the same formed key"},
        {"Dup", firstDup, "the first of two named sounds"},
        {"A12", a1[2], "A1 member 2 and A member 12 both form A12: the group listed first wins"},
        {"A10", a1[0], "A1 member 0"},
        {"A13", a[13], "A1 has no member 3, so A member 13"},
        {"A3", a[3], "A member 3"},
        {"A1", a[1], "a group's own key is not one of its members"},
        {"A012", nullptr, "no leading zeros"},
        {"A99", nullptr, "beyond the group"},
        {"A", nullptr, "a group key alone"},
        {"A-1", nullptr, "negative indices form no member key"},
        {"Missing", nullptr, "nothing answers"},
    };
    for (const Case& c : cases) EXPECT_EQ(manager.GetClip(c.key), c.expected) << c.key << ": " << c.why;

    // Asking for member 12 of A plays member 2 of A1, because the group and the index are joined
    // into A12 before the search.
    EXPECT_EQ(AudioManager::Play("A", 12)->clip, a1[2]) << "an indexed play looks its formed key up like any key";
    EXPECT_EQ(AudioManager::Play("A12")->clip, a1[2]);
    // With A listed first its member 12 wins. The lookup follows the current list order, so
    // reordering the groups at run time changes which clip a key gives.
    std::swap(manager.groups[0], manager.groups[1]);
    EXPECT_EQ(manager.GetClip("A12"), a[12]);
}

// Clips still being made: only an entry that exists and is empty asks, and what it is given plays
// for the clip's whole length.
TEST_F(AudioManagerTest, AnEmptyEntryAsksForItsClipOnDemand) {
    const Clip made = ClipOf(0.1f), onDemand = ClipOf(0.3f);
    std::vector<std::string> asked;
    auto& manager = Manager([&](AudioManager& m) {
        m.sounds = {{"Ready", made}, {"Later", nullptr}};
        m.groups = {{"G", {made, nullptr}}};
        // Records each request and hands out one clip that is longer than the ready one, so the
        // test can tell which length timed the play.
        m.clipOnDemand = [&](std::string_view key) {
            asked.emplace_back(key);
            return onDemand;
        };
    });
    EXPECT_EQ(manager.GetClip("Ready"), made);
    EXPECT_EQ(manager.GetClip("G0"), made);
    EXPECT_EQ(manager.GetClip("Missing"), nullptr);
    EXPECT_EQ(manager.GetClip("G2"), nullptr) << "beyond the group";
    EXPECT_TRUE(asked.empty()) << "a made clip or a key with no entry never asks";

    EXPECT_EQ(AudioManager::Play("Later")->clip, onDemand);
    EXPECT_EQ(AudioManager::Play("G", 1)->clip, onDemand);
    // The tapButton field was never set, so a default sound counts as an existing entry without a
    // clip and asks under its own key.
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    EXPECT_EQ(asked, (std::vector<std::string>{"Later", "G1", "TapButton"}));
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Later", "G1", "TapButton"}));
    // The ready clip would be gone by now, as 0.1 s plus the 0.05 s margin is 0.15 s. The supplied
    // one lasts 0.3 + 0.05 = 0.35 s, between this check at 0.2 s and the next at 0.4 s.
    StepSeconds(0.2f);
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Later", "G1", "TapButton"}))
        << "a one-shot is timed by the clip it was given";
    StepSeconds(0.2f);
    EXPECT_TRUE(Keys(manager).empty());
}

TEST_F(AudioManagerTest, DefaultSoundsAnswerTheirElevenKeysOnly) {
    struct Case {
        std::string_view constant;
        const char* key;
        // A pointer to the member that holds this key's clip, so one table can both fill the
        // fields and check them.
        Clip AudioManager::*field;
    };
    const Case cases[] = {
        {AudioManager::TAP_BUTTON, "TapButton", &AudioManager::tapButton},
        {AudioManager::TAP_BUTTON_BACK, "TapButtonBack", &AudioManager::tapButtonBack},
        {AudioManager::ACTION_NOT_POSSIBLE, "ActionNotPossible", &AudioManager::actionNotPossible},
        {AudioManager::SPENT_MONEY, "SpentMoney", &AudioManager::spentMoney},
        {AudioManager::SPAWN_MONEY, "SpawnMoney", &AudioManager::spawnMoney},
        {AudioManager::ADD_MONEY, "AddMoney", &AudioManager::addMoney},
        {AudioManager::NOT_ENOUGH_MONEY, "NotEnoughMoney", &AudioManager::notEnoughMoney},
        {AudioManager::SPENT_CRYSTAL, "SpentCrystal", &AudioManager::spentCrystal},
        {AudioManager::SPAWN_CRYSTAL, "SpawnCrystal", &AudioManager::spawnCrystal},
        {AudioManager::ADD_CRYSTAL, "AddCrystal", &AudioManager::addCrystal},
        {AudioManager::NOT_ENOUGH_CRYSTAL, "NotEnoughCrystal", &AudioManager::notEnoughCrystal},
    };
    auto& manager = Manager([&](AudioManager& m) {
        // Each field gets a clip object of its own, so comparing clips shows which field answered,
        // although all have the same length and level.
        for (const Case& c : cases) m.*c.field = ClipOf(0.2f);
        m.sounds = {{"Named", ClipOf(0.2f)}};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.constant, c.key);
        EXPECT_EQ(manager.GetClipDefault(c.key), manager.*c.field);
        EXPECT_EQ(manager.GetClip(c.key), nullptr) << "defaults are not named sounds";
        AudioManager::PlayDefault(c.constant);
        // No time passes inside the loop, so no earlier play has ended and the last entry belongs
        // to the play just made.
        const AudioSource* source = manager.playingSources.back().source.Get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(manager.playingSources.back().key, c.key);
        EXPECT_EQ(source->clip, manager.*c.field);
        EXPECT_EQ(&source->GetGameObject(), &manager.GetGameObject());
        EXPECT_EQ(source->outputAudioMixerGroup.Get(), &soundMixer.Master());
        EXPECT_FALSE(source->loop);
        EXPECT_TRUE(source->IsPlaying());
    }
    // The lookup is separate from the named sounds and is case-sensitive, so neither a named key
    // nor a lower-case default key finds anything.
    EXPECT_EQ(manager.GetClipDefault("Named"), nullptr);
    EXPECT_EQ(manager.GetClipDefault("tapbutton"), nullptr);
    EXPECT_FALSE(manager.PlayDefaultLocal("Named"));

    // The plays end at 0.2 + 0.05 = 0.25 s, so 0.3 s is past the last of them.
    StepSeconds(0.3f);
    EXPECT_TRUE(manager.playingSources.empty()) << "each default sound is deleted after its clip";
    EXPECT_EQ(manager.GetGameObject().GetComponent<AudioSource>(), nullptr);
}

TEST_F(AudioManagerTest, EachPlayGetsItsOwnSourceOnTheMixerOfItsType) {
    auto& manager = Manager([](AudioManager& m) { m.sounds = {{"Whoosh", ClipOf(0.2f)}}; });
    auto& rocket = Create("Rocket");
    struct Case {
        Type type;
        bool spatial;
        bool loop;
        AudioMixer* mixer;
    };
    // Each type appears with and without an object and with and without looping, so a manager that
    // derived the loop flag or the 3D setting from the type would fail.
    const Case cases[] = {
        {Type::SOUND, false, false, &soundMixer},
        {Type::MUSIC, false, true, &musicMixer},
        {Type::SOUND, true, true, &soundMixer},
        {Type::MUSIC, true, false, &musicMixer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == Type::MUSIC ? "music" : "sound") << (c.spatial ? ", 3D" : ", 2D")
                                        << (c.loop ? ", looping" : ""));
        // A null object means the manager's own object and a flat 2D sound; a given object carries
        // the source itself and makes it fully spatial.
        const Ref<AudioSource> source =
            AudioManager::Play("Whoosh", c.spatial ? &rocket : nullptr, c.type, c.loop, nullptr);
        ASSERT_TRUE(source);
        EXPECT_EQ(&source->GetGameObject(), c.spatial ? &rocket : &manager.GetGameObject());
        EXPECT_EQ(source->outputAudioMixerGroup.Get(), &c.mixer->Master());
        EXPECT_EQ(source->spatialBlend, c.spatial ? 1.0f : 0.0f);
        EXPECT_EQ(source->loop, c.loop);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(manager.playingSources.back().source, source);
    }
    // Nothing was stepped, so the one-shots are still listed beside the loops.
    EXPECT_EQ(manager.playingSources.size(), 4u) << "two plays of one key on one object are two sources";
    EXPECT_EQ(rocket.GetComponents<AudioSource>().size(), 2u);
}

TEST_F(AudioManagerTest, DebugSwitchLogsEachPlay) {
    auto& manager = Manager([](AudioManager& m) {
        m.sounds = {{"Take", ClipOf(0.1f)}};
        m.tapButton = ClipOf(0.1f);
    });
    // The capture starts after the manager is set up, so only what the plays write is compared.
    Engine::ScopedLogCapture log;
    AudioManager::Play("Take");
    EXPECT_TRUE(log.Lines().empty());
    manager.isDebug = true;
    AudioManager::Play("Take");
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // No clip answers this key, so nothing is played and no line is written even with the switch
    // on.
    AudioManager::Play("Nothing");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Play Take", "Play TapButton"}));
}

TEST_F(AudioManagerTest, WhatNoClipAnswersPlaysNothingAndNeverCallsBack) {
    auto& manager = Manager([](AudioManager& m) {
        m.sounds = {{"Unset", nullptr}, {"Drop", ClipOf(0.1f)}};
        // Boom has members 0 and 1, which makes index 2 the first one past its end. Empty has no
        // members, and no sound is named Empty0 to stand in for one.
        m.groups = {{"Boom", {ClipOf(0.1f), ClipOf(0.1f)}}, {"Empty", {}}};
    });
    int calls = 0;
    const auto count = [&] { ++calls; };
    // Each entry fails for a different reason: an unknown key, an entry without a clip, an index
    // past the group, an unknown group, an empty group, and a random pick from an unknown group.
    const std::function<Ref<AudioSource>()> plays[] = {
        [&] { return AudioManager::Play("Nope", Type::SOUND, false, count); },
        [&] { return AudioManager::Play("Unset", Type::SOUND, false, count); },
        [&] { return AudioManager::Play("Boom", 2, Type::SOUND, false, count); },
        [&] { return AudioManager::Play("Bang", 0, Type::SOUND, false, count); },
        [&] { return AudioManager::PlayRandom("Empty", Type::MUSIC, false, count); },
        [&] { return AudioManager::PlayRandom("Missing", Type::SOUND, false, count); },
    };
    for (const auto& play : plays) EXPECT_FALSE(play());
    EXPECT_TRUE(manager.playingSources.empty());
    EXPECT_EQ(manager.GetGameObject().GetComponent<AudioSource>(), nullptr);
    // Any of these clips would have finished after 0.15 s, so a timer started by mistake would
    // have called back within this second.
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioManagerTest, PlayRandomPicksAMemberAndAnEmptyGroupLooksUpItsKeyWithZero) {
    std::vector<Clip> members{ClipOf(0.1f), ClipOf(0.1f), ClipOf(0.1f)};
    const Clip fallback = ClipOf(0.1f);
    auto& manager = Manager([&](AudioManager& m) {
        m.sounds = {{"Empty0", fallback}};
        m.groups = {{"Empty", {}}, {"Pop", members}};
    });
    EXPECT_EQ(manager.GetGroupSize("Pop"), 3);
    EXPECT_EQ(manager.GetGroupSize("Empty"), 0);
    EXPECT_EQ(manager.GetGroupSize("Missing"), 0);
    std::set<std::string> keys;
    // The picks are random. If they are even, the chance that 30 of them miss a given member is
    // (2/3)^30, about 5 in a million, so requiring all three keys below is reasonable.
    for (int i = 0; i < 30; ++i) {
        const Ref<AudioSource> source = AudioManager::PlayRandom("Pop");
        ASSERT_TRUE(source);
        // Refers into the list, so it is read again for each pick and used before the next play
        // adds an entry.
        const std::string& key = manager.playingSources.back().key;
        keys.insert(key);
        EXPECT_EQ(source->clip, manager.GetClip(key)) << "listed under the member's formed key";
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Pop0", "Pop1", "Pop2"}));
    const Ref<AudioSource> empty = AudioManager::PlayRandom("Empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->clip, fallback);
    EXPECT_EQ(manager.playingSources.back().key, "Empty0");
}

TEST_F(AudioManagerTest, DeleteByKeyRemovesTheOldestAndDeleteBySourceThatOne) {
    auto& manager = Manager([](AudioManager& m) { m.sounds = {{"Powder", ClipOf(0.5f)}, {"Ambient", ClipOf(0.5f)}}; });
    // All three loop, so no timer removes an entry and each change in the list comes from a Delete
    // call.
    const auto older = AudioManager::Play("Powder", Type::SOUND, true);
    const auto ambient = AudioManager::Play("Ambient", Type::MUSIC, true);
    const auto newer = AudioManager::Play("Powder", Type::SOUND, true);

    AudioManager::Delete("Powder");
    // Delete stops the source and drops its entry at once, but the component lives until the frame
    // ends. That is why older can still be read here and is empty only after the next step.
    EXPECT_FALSE(older->IsPlaying()) << "silenced at once";
    EXPECT_TRUE(newer->IsPlaying());
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Ambient", "Powder"}));
    EXPECT_EQ(manager.playingSources.back().source, newer);
    StepFrames(1);
    EXPECT_FALSE(older) << "its source is destroyed";

    AudioManager::Delete(ambient);
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Powder"}));
    // The cases are a key with no entry left, a null source, and a source deleted a moment ago. No
    // frame has run since that deletion, so the reference to ambient may still be alive although
    // its entry is gone.
    for (const auto& nothing : {std::function<void()>([] { AudioManager::Delete("Ambient"); }),
                                std::function<void()>([] { AudioManager::Delete(nullptr); }),
                                std::function<void()>([&] { AudioManager::Delete(ambient); })})
        nothing();
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Powder"})) << "deleting what is not playing does nothing";
    EXPECT_TRUE(newer->IsPlaying());
}

TEST_F(AudioManagerTest, FinishCallbackRunsInRealTimeBeforeTheDelete) {
    auto& manager = Manager([](AudioManager& m) { m.sounds = {{"Drop", ClipOf(0.5f)}}; });
    scene->SetTimeScale(0.0f);  // a paused game must not hold the timer
    bool listedAtCallback = false, aliveAtCallback = false;
    int calls = 0;
    // Declared apart from the call because the callback captures it by reference and compares it
    // with the listed source; by the time the timer fires it has been assigned.
    Ref<AudioSource> source;
    source = AudioManager::Play("Drop", Type::SOUND, false, [&] {
        ++calls;
        // Looks at the state from inside the callback: the entry must still be listed and the
        // source alive, so the manager may only clean up after the callback returns.
        listedAtCallback = !manager.playingSources.empty() && manager.playingSources.front().source == source;
        aliveAtCallback = static_cast<bool>(source);
    });
    // The callback is due at 0.5 + 0.05 = 0.55 s, so 0.53 s is just too early and 0.58 s just late
    // enough.
    StepSeconds(0.53f);
    EXPECT_EQ(calls, 0) << "the timer is the clip's length plus 0.05 s";
    StepSeconds(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listedAtCallback);
    EXPECT_TRUE(aliveAtCallback);
    EXPECT_TRUE(manager.playingSources.empty());
    EXPECT_FALSE(source) << "destroyed at the end of that frame";
    EXPECT_EQ(scene->GetTime().time, 0.0) << "game time never moved";
}

TEST_F(AudioManagerTest, FinishCallbackStillRunsWhenTheSourceWentEarlyAndRemovesNoOtherEntry) {
    auto& manager = Manager([](AudioManager& m) { m.sounds = {{"Drop", ClipOf(0.5f)}, {"Hum", ClipOf(0.2f)}}; });
    auto& cup = Create("Cup");
    auto& lamp = Create("Lamp");
    // A loop whose object is destroyed leaves an entry with no source behind; no timer may take it.
    AudioManager::Play("Hum", &lamp, Type::SOUND, true);
    int deletedEarly = 0, objectDestroyed = 0;
    const auto early = AudioManager::Play("Drop", Type::SOUND, false, [&] { ++deletedEarly; });
    AudioManager::Play("Drop", &cup, Type::SOUND, false, [&] { ++objectDestroyed; });
    const auto music = AudioManager::Play("Hum", Type::MUSIC, true);
    // The entry for the lamp stays first in the list with an empty source. A frame has to pass
    // before the destruction takes effect.
    scene->Destroy(lamp);
    StepFrames(1);

    // The two ways to lose a source differ: Delete takes the entry out now, while destroying the
    // cup leaves the entry until its timer runs out.
    AudioManager::Delete(early);
    scene->Destroy(cup);
    StepSeconds(0.2f);
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Hum", "Drop", "Hum"}));
    // Both timers pass 0.55 s in this step. The one for the deleted play finds no entry and must
    // leave the others alone. The one for the cup must remove its own entry, not the lamp's, which
    // also has an empty source and stands first.
    StepSeconds(0.4f);
    EXPECT_EQ(deletedEarly, 1) << "at the planned time, though the source was deleted";
    EXPECT_EQ(objectDestroyed, 1);
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"Hum", "Hum"})) << "only the entry of the cup's play went";
    EXPECT_FALSE(manager.playingSources.front().source);
    EXPECT_EQ(manager.playingSources.back().source, music);
}

TEST_F(AudioManagerTest, LoopingSoundNeverFinishes) {
    auto& manager = Manager([](AudioManager& m) { m.sounds = {{"Powder", ClipOf(0.2f)}}; });
    int calls = 0;
    const auto source = AudioManager::Play("Powder", Type::SOUND, true, [&] { ++calls; });
    // Ten times the clip's length, so a timer set by mistake for a loop would have fired long
    // before.
    StepSeconds(2.0f);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(manager.playingSources.size(), 1u);
    EXPECT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    AudioManager::Delete("Powder");
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 0) << "deleting a loop does not call back either";
}

TEST_F(AudioManagerTest, InvokeWaitsInRealTime) {
    auto& manager = Manager();
    scene->SetTimeScale(0.0f);
    int calls = 0;
    manager.Invoke([&] { ++calls; }, 0.25f);
    // A null action is due at 0.1 s, inside the first step, and must pass without calling
    // anything.
    manager.Invoke(nullptr, 0.1f);
    // The first action is due at 0.25 s, between this check at 0.2 s and the next at 0.3 s,
    // although game time stands still.
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioManagerTest, SwitchesAreReadAtCreationAndAppliedAtStartAndWrittenWhereMissing) {
    struct Case {
        int storedSound, storedMusic;  // -1: absent
        bool sound, music;
    };
    const Case cases[] = {{-1, -1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedSound << ", " << c.storedMusic);
        CountingStore store;
        // The scene is given a pointer to a store that lives for one pass of the loop, so it must
        // be detached before the pass ends.
        scene->SetPreferences(&store);
        if (c.storedSound >= 0) SaveManager::SetKey("Sound", c.storedSound == 1);
        if (c.storedMusic >= 0) SaveManager::SetKey("Music", c.storedMusic == 1);
        // Storing the starting values went through the same counter, so it is cleared to count
        // only the manager's own writes.
        store.writes = 0;
        // The mixers are shared by all cases, and the one before may have left them muted. Going
        // back to Default without a transition makes the check before the first frame meaningful.
        soundMixer.FindSnapshot("Default")->TransitionTo(0.0f);
        musicMixer.FindSnapshot("Default")->TransitionTo(0.0f);

        auto& manager = Manager();
        // The fixture assigns none of these four fields, so the manager has to find the snapshots
        // by name in its two mixers.
        EXPECT_EQ(manager.defaultSoundSnapshot.Get(), soundMixer.FindSnapshot("Default"));
        EXPECT_EQ(manager.muteSoundSnapshot.Get(), soundMixer.FindSnapshot("Mute"));
        EXPECT_EQ(manager.defaultMusicSnapshot.Get(), musicMixer.FindSnapshot("Default"));
        EXPECT_EQ(manager.muteMusicSnapshot.Get(), musicMixer.FindSnapshot("Mute"));
        EXPECT_EQ(manager.soundState, c.sound);
        EXPECT_EQ(manager.musicState, c.music);
        EXPECT_EQ(soundMixer.Master().Volume(), 1.0f) << "nothing is applied before start";

        // The first frame starts the manager, which applies the switches to the mixers and stores
        // the ones that were absent.
        StepFrames(1);
        EXPECT_EQ(soundMixer.Master().Volume(), c.sound ? 1.0f : 0.0f);
        EXPECT_EQ(musicMixer.Master().Volume(), c.music ? 1.0f : 0.0f);
        // With -1 as the default, a key that was never written would show up as -1 and match
        // neither state.
        EXPECT_EQ(SaveManager::GetKey("Sound", -1), c.sound ? 1 : 0) << "written back";
        EXPECT_EQ(SaveManager::GetKey("Music", -1), c.music ? 1 : 0);
        // Only what the store lacked: a start that changes nothing does not wait for the disk.
        EXPECT_EQ(store.writes, (c.storedSound < 0 ? 1 : 0) + (c.storedMusic < 0 ? 1 : 0));
        EXPECT_EQ(AudioManager::GetStateSound(), c.sound);
        EXPECT_EQ(AudioManager::GetStateMusic(), c.music);
        // The static calls must reach the next case's manager, so this one is destroyed and a
        // frame run before the loop goes on. The store is still attached while that happens.
        scene->Destroy(manager.GetGameObject());
        StepFrames(1);
        scene->SetPreferences(nullptr);
    }
}

TEST_F(AudioManagerTest, MusicSwitchedOffKeepsPlayingUnderTheMuteSnapshot) {
    Manager([](AudioManager& m) { m.sounds = {{"Ambient", ClipOf(1.0f, 0.5f)}, {"Powder", ClipOf(1.0f, 0.25f)}}; });
    // Lets the manager start and apply its switches before anything plays.
    StepFrames(1);
    const auto music = AudioManager::Play("Ambient", Type::MUSIC, true);
    const auto sound = AudioManager::Play("Powder", Type::SOUND, true);
    auto& mix = scene->Service<Engine::AudioEngine>();
    // Renders 2000 stereo frames and returns the left sample of the last one, index 3998 of 4000.
    // Reading at the end leaves room for a volume change to settle within the block.
    const auto level = [&] {
        std::vector<float> out(2 * 2000);
        mix.Render(out.data(), 2000);
        return out[out.size() - 2];
    };
    // Both clips are constant and both mixers are at full volume, so the mix is 0.5 + 0.25.
    EXPECT_NEAR(level(), 0.75f, 1e-5f);

    AudioManager::SetStateMusic(false);
    EXPECT_FALSE(AudioManager::GetStateMusic());
    // The default passed in is the opposite of the expected answer, here and in the check after
    // switching back on, so the value must come from the store.
    EXPECT_FALSE(SaveManager::GetKey("Music", true));
    EXPECT_NEAR(level(), 0.25f, 1e-5f) << "only the sound is heard";
    // Muting turns down the mixer and leaves the source running, so switching the music on again
    // needs no new play.
    EXPECT_TRUE(music->IsPlaying());

    AudioManager::SetStateSound(false);
    EXPECT_EQ(level(), 0.0f);
    AudioManager::SetStateMusic(true);
    AudioManager::SetStateSound(true);
    EXPECT_NEAR(level(), 0.75f, 1e-5f);
    EXPECT_TRUE(SaveManager::GetKey("Music", false));
    EXPECT_TRUE(sound->IsPlaying());
}

}  // namespace
