#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/save/Singleton.h"

namespace Engine {
class GameObject;
}

namespace Tamber::Audio {

// Plays every sound and piece of music of the game by key: named sounds,
// members of sound groups (group key + decimal index) and eleven default
// sounds. Each play gets its own AudioSource, routed to the sound or the music
// mixer, and is listed in playingSources until a one-shot has ended or a
// caller deletes it. The sound and music switches persist as "Sound" and
// "Music" and mute their mixers through the "Default" and "Mute" snapshots.
// The static entry points resolve the scene's instance and forward to the
// instance bodies ending in Local.
class AudioManager : public Save::Singleton<AudioManager> {
public:
    using Clip = std::shared_ptr<const Engine::AudioClip>;

    enum class EnAudioType : std::int32_t { SOUND = 0, MUSIC = 1 };
    // Names the two placements; which one a play gets follows from whether it has a spatial object.
    enum class EnSpatialType : std::int32_t { SPATIAL_2D = 0, SPATIAL_3D = 1 };

    // One named sound.
    struct Atributes {
        std::string key;
        Clip clip;
    };
    // Member i answers to key + the decimal text of i ("Boom3"), no separator, no leading zeros.
    struct SoundsGroup {
        std::string key;
        std::vector<Clip> clips;
    };
    // One playing source with the key it was started under.
    struct AudioPair {
        AudioPair(std::string _key, Engine::Ref<Engine::AudioSource> _source)
            : key(std::move(_key)), source(std::move(_source)) {}
        std::string key;
        Engine::Ref<Engine::AudioSource> source;
        // Which play made the entry, so a finish timer only ever removes its own.
        std::uint64_t play = 0;
    };

    static constexpr std::string_view TAP_BUTTON = "TapButton";
    static constexpr std::string_view TAP_BUTTON_BACK = "TapButtonBack";
    static constexpr std::string_view ACTION_NOT_POSSIBLE = "ActionNotPossible";
    static constexpr std::string_view SPENT_MONEY = "SpentMoney";
    static constexpr std::string_view SPAWN_MONEY = "SpawnMoney";
    static constexpr std::string_view ADD_MONEY = "AddMoney";
    static constexpr std::string_view NOT_ENOUGH_MONEY = "NotEnoughMoney";
    static constexpr std::string_view SPENT_CRYSTAL = "SpentCrystal";
    static constexpr std::string_view SPAWN_CRYSTAL = "SpawnCrystal";
    static constexpr std::string_view ADD_CRYSTAL = "AddCrystal";
    static constexpr std::string_view NOT_ENOUGH_CRYSTAL = "NotEnoughCrystal";

    // Scene settings. Set them while the manager's object is inactive: the
    // snapshots are looked up when it first becomes active.
    bool isDebug = false;                        // when true, each play logs "Play " + key
    Engine::Ref<Engine::AudioMixer> soundMixer;  // mixer of SOUND plays; none: straight to the output
    Engine::Ref<Engine::AudioMixer> musicMixer;  // mixer of MUSIC plays
    std::vector<Atributes> sounds;
    std::vector<SoundsGroup> groups;
    Clip tapButton, tapButtonBack, actionNotPossible;
    Clip spentMoney, spawnMoney, addMoney, notEnoughMoney;
    Clip spentCrystal, spawnCrystal, addCrystal, notEnoughCrystal;
    // Clips still being made after the start: an entry (named, group member or default field)
    // whose clip is empty asks this for its key, which makes the clip at once. None: an empty
    // entry plays nothing.
    std::function<Clip(std::string_view key)> clipOnDemand;

    // Filled by the manager.
    Engine::Ref<Engine::AudioMixerSnapshot> defaultSoundSnapshot, muteSoundSnapshot;
    Engine::Ref<Engine::AudioMixerSnapshot> defaultMusicSnapshot, muteMusicSnapshot;
    std::vector<AudioPair> playingSources;  // oldest first
    bool soundState = true;
    bool musicState = true;

    // Finds the four snapshots by name and reads both switches (default true).
    void Awake() override;
    // Applies both switches, which also writes them back.
    void Start() override;

    // Every play returns the source that now plays, or an empty Ref when no
    // clip answers the key (and then nothing is listed and the finish
    // callback never runs). A one-shot calls _funcAfterFinish and is deleted
    // its clip's length plus 0.05 s of real time after it started; a loop
    // plays until deleted and never calls it.
    static void PlayDefault(std::string_view _key);
    static Engine::Ref<Engine::AudioSource> Play(std::string_view _key, EnAudioType _type = EnAudioType::SOUND,
                                                 bool _isLoop = false, std::function<void()> _funcAfterFinish = {});
    // Placed on _spatialObject (fully 3D), or 2D on the manager when it is null.
    static Engine::Ref<Engine::AudioSource> Play(std::string_view _key, Engine::GameObject* _spatialObject,
                                                 EnAudioType _type = EnAudioType::SOUND, bool _isLoop = false,
                                                 std::function<void()> _funcAfterFinish = {});
    // Group member _index, by the key _keyGroup + decimal _index.
    static Engine::Ref<Engine::AudioSource> Play(std::string_view _keyGroup, int _index,
                                                 EnAudioType _type = EnAudioType::SOUND, bool _isLoop = false,
                                                 std::function<void()> _funcAfterFinish = {});
    static Engine::Ref<Engine::AudioSource> Play(std::string_view _keyGroup, int _index,
                                                 Engine::GameObject* _spatialObject,
                                                 EnAudioType _type = EnAudioType::SOUND, bool _isLoop = false,
                                                 std::function<void()> _funcAfterFinish = {});
    // A member picked by the scene's Random; an empty group plays _keyGroup + "0".
    static Engine::Ref<Engine::AudioSource> PlayRandom(std::string_view _keyGroup,
                                                       EnAudioType _type = EnAudioType::SOUND, bool _isLoop = false,
                                                       std::function<void()> _funcAfterFinish = {});
    static Engine::Ref<Engine::AudioSource> PlayRandom(std::string_view _keyGroup, Engine::GameObject* _spatialObject,
                                                       EnAudioType _type = EnAudioType::SOUND, bool _isLoop = false,
                                                       std::function<void()> _funcAfterFinish = {});

    // Silences and destroys the oldest playing source started under _key, or
    // the given source, and drops its entry. Nothing playing matches: nothing happens.
    static void Delete(std::string_view _key);
    static void Delete(const Engine::AudioSource* _source);
    static void Delete(const Engine::Ref<Engine::AudioSource>& _source) { Delete(_source.Get()); }

    static void SetStateSound(bool _state);
    static void SetStateMusic(bool _state);
    static bool GetStateSound();
    static bool GetStateMusic();

    Engine::Ref<Engine::AudioSource> PlayLocal(std::string_view _key, Engine::GameObject* _spatialObject,
                                               EnAudioType _type, bool _isLoop, std::function<void()> _funcAfterFinish);
    Engine::Ref<Engine::AudioSource> PlayDefaultLocal(std::string_view _key);
    // The first named sound with this key, else the first group member whose
    // formed key it is (groups in list order); none when nothing answers.
    Clip GetClip(std::string_view _key) const;
    // The default clip field for one of the eleven default keys; none for any other key.
    Clip GetClipDefault(std::string_view _key) const;
    // The default clip field that answers to the key (tapButton for TAP_BUTTON, ...); none for another key.
    Clip* DefaultField(std::string_view _key);
    // A new, not yet started source for the clip on _spatialObject (3D) or on
    // the manager (2D), routed to the "Master" group of the type's mixer; empty without a clip.
    Engine::Ref<Engine::AudioSource> ClipToSource(const Clip& _clip, Engine::GameObject* _spatialObject,
                                                  EnAudioType _type, bool _isLoop);
    // The clip count of the first group with this key; 0 when there is none.
    int GetGroupSize(std::string_view _keyGroup) const;
    // Sets the switch, writes it, and moves the mixer to its "Default" (on) or "Mute" (off) snapshot at once.
    void SetStateSoundLocal(bool _state);
    void SetStateMusicLocal(bool _state);
    // Calls _func (if set) after _time seconds of real time, so a slowed or
    // paused game does not stretch it; stops with the manager.
    Engine::RoutineHandle Invoke(std::function<void()> _func, float _time);
    Engine::Routine InvokeLocal(std::function<void()> _func, float _time);

private:
    // Lists, starts and times one play whose source exists.
    Engine::Ref<Engine::AudioSource> Begin(std::string_view _key, Engine::AudioSource& _source, bool _isLoop,
                                           std::function<void()> _funcAfterFinish);
    void Release(std::size_t entry);
    // The entry's clip, or the one clipOnDemand makes for its key when the entry is still empty.
    Clip OrOnDemand(const Clip& _clip, std::string_view _key) const;
    // The one table of the default keys and their fields, for the const and the mutable lookup.
    template <class Self>
    static auto DefaultFieldOf(Self& _self, std::string_view _key) -> decltype(&_self.tapButton);

    std::uint64_t lastPlay = 0;
};

}  // namespace Tamber::Audio
