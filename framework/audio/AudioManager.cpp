/*
 * Plays clips looked up by key and keeps the on/off switches for sound and music. The static calls
 * forward to the registered instance, where a key is resolved to a clip, the clip gets an audio
 * source of its own, and the play is entered in playingSources. A play that does not loop starts a
 * timer that runs the caller's callback and then releases the entry; a looping one stays until it
 * is deleted. The switches live in the save store and take effect through mixer snapshots, which
 * Awake must have looked up before Start applies them.
 */
#include "framework/audio/AudioManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/save/SaveManager.h"

namespace Tamber::Audio {

namespace {

// Finish timers wait this much past the clip's end, so the last samples are out first.
constexpr float kFinishMargin = 0.05f;

// Index i when `key` is `groupKey` followed by the decimal text of i (no
// leading zeros) and i < size; -1 otherwise.
int MemberIndex(std::string_view key, std::string_view groupKey, std::size_t size) {
    if (key.size() <= groupKey.size() || key.substr(0, groupKey.size()) != groupKey) return -1;
    const std::string_view digits = key.substr(groupKey.size());
    // Nine digits already pass any list a scene holds, and cannot overflow.
    if (digits.size() > 9 || (digits.size() > 1 && digits.front() == '0')) return -1;
    std::size_t index = 0;
    // Builds the number digit by digit: for key "coin12" and group "coin" it goes 1, then 1 * 10 +
    // 2 = 12, which is accepted if the group has at least 13 clips.
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index < size ? static_cast<int>(index) : -1;
}

// The reverse of MemberIndex. A negative index gives a key such as "coin-1", whose minus sign
// fails the digit test there, so it matches no group member.
std::string MemberKey(std::string_view keyGroup, int index) { return std::string(keyGroup) + std::to_string(index); }

// A snapshot that was not found is skipped, so without a mixer the switches are still stored but
// change nothing audible here.
void ApplySnapshot(const Engine::Ref<Engine::AudioMixerSnapshot>& snapshot) {
    if (Engine::AudioMixerSnapshot* found = snapshot.Get()) found->TransitionTo(0.0f);
}

}  // namespace

// Runs ahead of Start, which needs both the snapshots and the states. A store without a key counts
// as switched on.
void AudioManager::Awake() {
    if (Engine::AudioMixer* mixer = soundMixer.Get()) {
        defaultSoundSnapshot = mixer->FindSnapshot("Default");
        muteSoundSnapshot = mixer->FindSnapshot("Mute");
    }
    if (Engine::AudioMixer* mixer = musicMixer.Get()) {
        defaultMusicSnapshot = mixer->FindSnapshot("Default");
        muteMusicSnapshot = mixer->FindSnapshot("Mute");
    }
    soundState = Save::SaveManager::GetKey("Sound", true);
    musicState = Save::SaveManager::GetKey("Music", true);
}

// Reading with a default of -1 tells a missing key apart from a stored 0 or 1: it equals neither,
// so the missing key takes the branch that writes it.
void AudioManager::Start() {
    // This instance's own switches, even if another manager happens to be registered. Written back
    // only where the store lacks them: each write is a synced commit, and a start that changes
    // nothing should not wait for the disk.
    if (Save::SaveManager::GetKey("Sound", -1) == (soundState ? 1 : 0))
        ApplySnapshot(soundState ? defaultSoundSnapshot : muteSoundSnapshot);
    else
        SetStateSoundLocal(soundState);
    if (Save::SaveManager::GetKey("Music", -1) == (musicState ? 1 : 0))
        ApplySnapshot(musicState ? defaultMusicSnapshot : muteMusicSnapshot);
    else
        SetStateMusicLocal(musicState);
}

void AudioManager::PlayDefault(std::string_view _key) { Instance().PlayDefaultLocal(_key); }

Engine::Ref<Engine::AudioSource> AudioManager::Play(std::string_view _key, EnAudioType _type, bool _isLoop,
                                                    std::function<void()> _funcAfterFinish) {
    return Instance().PlayLocal(_key, nullptr, _type, _isLoop, std::move(_funcAfterFinish));
}

Engine::Ref<Engine::AudioSource> AudioManager::Play(std::string_view _key, Engine::GameObject* _spatialObject,
                                                    EnAudioType _type, bool _isLoop,
                                                    std::function<void()> _funcAfterFinish) {
    return Instance().PlayLocal(_key, _spatialObject, _type, _isLoop, std::move(_funcAfterFinish));
}

// The play is recorded under the joined key, so group "coin" with index 3 has to be deleted as
// "coin3".
Engine::Ref<Engine::AudioSource> AudioManager::Play(std::string_view _keyGroup, int _index, EnAudioType _type,
                                                    bool _isLoop, std::function<void()> _funcAfterFinish) {
    return Instance().PlayLocal(MemberKey(_keyGroup, _index), nullptr, _type, _isLoop, std::move(_funcAfterFinish));
}

Engine::Ref<Engine::AudioSource> AudioManager::Play(std::string_view _keyGroup, int _index,
                                                    Engine::GameObject* _spatialObject, EnAudioType _type, bool _isLoop,
                                                    std::function<void()> _funcAfterFinish) {
    return Instance().PlayLocal(MemberKey(_keyGroup, _index), _spatialObject, _type, _isLoop,
                                std::move(_funcAfterFinish));
}

Engine::Ref<Engine::AudioSource> AudioManager::PlayRandom(std::string_view _keyGroup, EnAudioType _type, bool _isLoop,
                                                          std::function<void()> _funcAfterFinish) {
    return PlayRandom(_keyGroup, nullptr, _type, _isLoop, std::move(_funcAfterFinish));
}

Engine::Ref<Engine::AudioSource> AudioManager::PlayRandom(std::string_view _keyGroup,
                                                          Engine::GameObject* _spatialObject, EnAudioType _type,
                                                          bool _isLoop, std::function<void()> _funcAfterFinish) {
    AudioManager& self = Instance();
    const int size = self.GetGroupSize(_keyGroup);
    // An unknown or empty group falls back to index 0 rather than asking for a number from an
    // empty range. The lookup then runs as usual and may still find a single sound under that
    // joined key.
    const int index = size > 0 ? self.GetScene().GetRandom().Range(0, size) : 0;
    return self.PlayLocal(MemberKey(_keyGroup, index), _spatialObject, _type, _isLoop, std::move(_funcAfterFinish));
}

// Entries are kept in the order they started, so this ends the oldest play with the key and leaves
// later ones running. The finish timer is not cancelled: the callback of a deleted play still runs
// at the time the clip would have ended.
void AudioManager::Delete(std::string_view _key) {
    AudioManager& self = Instance();
    for (std::size_t i = 0; i < self.playingSources.size(); ++i)
        if (self.playingSources[i].key == _key) return self.Release(i);
}

void AudioManager::Delete(const Engine::AudioSource* _source) {
    // An entry whose source is already gone reads as null; a null argument must not pick one of those.
    if (!_source) return;
    // The return right after Release matters, since erasing the entry shifts the indices behind
    // it.
    AudioManager& self = Instance();
    for (std::size_t i = 0; i < self.playingSources.size(); ++i)
        if (self.playingSources[i].source.Get() == _source) return self.Release(i);
}

void AudioManager::SetStateSound(bool _state) { Instance().SetStateSoundLocal(_state); }
void AudioManager::SetStateMusic(bool _state) { Instance().SetStateMusicLocal(_state); }
bool AudioManager::GetStateSound() { return Instance().soundState; }
bool AudioManager::GetStateMusic() { return Instance().musicState; }

// If the key leads to no clip, no source is created, the returned reference is empty and
// _funcAfterFinish is never called. Callers that chain work on the callback have to check the
// result.
Engine::Ref<Engine::AudioSource> AudioManager::PlayLocal(std::string_view _key, Engine::GameObject* _spatialObject,
                                                         EnAudioType _type, bool _isLoop,
                                                         std::function<void()> _funcAfterFinish) {
    Engine::Ref<Engine::AudioSource> source = ClipToSource(GetClip(_key), _spatialObject, _type, _isLoop);
    if (!source) return {};
    return Begin(_key, *source, _isLoop, std::move(_funcAfterFinish));
}

// Looks only at the default clip fields, whereas PlayLocal looks only at the sounds and groups.
// The same key can therefore give different clips through the two paths.
Engine::Ref<Engine::AudioSource> AudioManager::PlayDefaultLocal(std::string_view _key) {
    Engine::Ref<Engine::AudioSource> source = ClipToSource(GetClipDefault(_key), nullptr, EnAudioType::SOUND, false);
    if (!source) return {};
    return Begin(_key, *source, false, {});
}

Engine::Ref<Engine::AudioSource> AudioManager::Begin(std::string_view _key, Engine::AudioSource& _source, bool _isLoop,
                                                     std::function<void()> _funcAfterFinish) {
    // Identifies this one play. Keys repeat when a sound overlaps itself, so the timer needs a
    // number of its own to find the right entry.
    const std::uint64_t play = ++lastPlay;
    playingSources.emplace_back(std::string(_key), Engine::Ref<Engine::AudioSource>(_source));
    playingSources.back().play = play;
    _source.Play();
    if (isDebug) Engine::Log::Debug("Play " + std::string(_key));
    if (!_isLoop) {
        // The callback runs before the search because it may itself play or delete sounds and so
        // shift the list. If the entry has been deleted meanwhile, the loop finds nothing and the
        // timer ends quietly. A clip of 2 seconds is released after 2.05.
        Invoke(
            [this, play, finished = std::move(_funcAfterFinish)] {
                if (finished) finished();
                // By entry, not by source: if the source is gone already, a search by source
                // would match some other entry whose source is gone too.
                for (std::size_t i = 0; i < playingSources.size(); ++i)
                    if (playingSources[i].play == play) return Release(i);
            },
            _source.clip->Length() + kFinishMargin);
    }
    return Engine::Ref<Engine::AudioSource>(_source);
}

// The index must be valid. The reference is moved out and the entry erased first, so the list no
// longer holds the play when its source is stopped. A source that has already gone, for instance
// with the object it sat on, just loses its entry.
void AudioManager::Release(std::size_t entry) {
    Engine::Ref<Engine::AudioSource> source = std::move(playingSources[entry].source);
    playingSources.erase(playingSources.begin() + static_cast<std::ptrdiff_t>(entry));
    if (Engine::AudioSource* playing = source.Get()) {
        // Destruction waits for the end of the frame; the sound must stop now.
        playing->Stop();
        playing->GetScene().Destroy(*playing);
    }
}

// Single sounds win over group members, and earlier groups over later ones. Group keys that end in
// digits can overlap: "step12" is member 12 of "step" if that group is long enough, otherwise it
// may be member 2 of "step1". The first match settles the search, even when its clip turns out to
// be null.
AudioManager::Clip AudioManager::GetClip(std::string_view _key) const {
    for (const Atributes& sound : sounds)
        if (sound.key == _key) return OrOnDemand(sound.clip, _key);
    for (const SoundsGroup& group : groups) {
        const int index = MemberIndex(_key, group.key, group.clips.size());
        if (index >= 0) return OrOnDemand(group.clips[static_cast<std::size_t>(index)], _key);
    }
    return nullptr;
}

// An assigned clip takes precedence over the on-demand supplier. The supplied clip is not stored
// here, so the supplier is asked again at the next play.
AudioManager::Clip AudioManager::OrOnDemand(const Clip& _clip, std::string_view _key) const {
    if (_clip || !clipOnDemand) return _clip;
    return clipOnDemand(_key);
}

// Templated on the constness of the manager so that one table serves both the writable lookup in
// DefaultField and the read-only one in GetClipDefault. A new default sound needs a row here, or
// its key is reported as unknown.
template <class Self>
auto AudioManager::DefaultFieldOf(Self& _self, std::string_view _key) -> decltype(&_self.tapButton) {
    const std::pair<std::string_view, decltype(&_self.tapButton)> defaults[] = {
        {TAP_BUTTON, &_self.tapButton},
        {TAP_BUTTON_BACK, &_self.tapButtonBack},
        {ACTION_NOT_POSSIBLE, &_self.actionNotPossible},
        {SPENT_MONEY, &_self.spentMoney},
        {SPAWN_MONEY, &_self.spawnMoney},
        {ADD_MONEY, &_self.addMoney},
        {NOT_ENOUGH_MONEY, &_self.notEnoughMoney},
        {SPENT_CRYSTAL, &_self.spentCrystal},
        {SPAWN_CRYSTAL, &_self.spawnCrystal},
        {ADD_CRYSTAL, &_self.addCrystal},
        {NOT_ENOUGH_CRYSTAL, &_self.notEnoughCrystal},
    };
    for (const auto& [key, clip] : defaults)
        if (key == _key) return clip;
    return nullptr;
}

// The pointer leads into this manager, so writing through it replaces the clip used by later
// plays, and it must not be kept beyond the manager's life. An unknown key gives null.
AudioManager::Clip* AudioManager::DefaultField(std::string_view _key) { return DefaultFieldOf(*this, _key); }

AudioManager::Clip AudioManager::GetClipDefault(std::string_view _key) const {
    const Clip* clip = DefaultFieldOf(*this, _key);
    // A null pointer means the key is unknown and ends the lookup; a known field that is merely
    // empty still goes to the on-demand supplier.
    return clip ? OrOnDemand(*clip, _key) : nullptr;
}

Engine::Ref<Engine::AudioSource> AudioManager::ClipToSource(const Clip& _clip, Engine::GameObject* _spatialObject,
                                                            EnAudioType _type, bool _isLoop) {
    if (!_clip) return {};
    Engine::GameObject& host = _spatialObject ? *_spatialObject : GetGameObject();
    // Each play adds a new component, so overlapping sounds do not cut each other off. Release has
    // to destroy it again, or components would pile up on the host.
    auto& source = host.AddComponent<Engine::AudioSource>();
    const Engine::Ref<Engine::AudioMixer>& mixer = _type == EnAudioType::MUSIC ? musicMixer : soundMixer;
    if (Engine::AudioMixer* found = mixer.Get()) {
        // With no mixer, or no group matching "Master", the source keeps its default output, and
        // the mute snapshots have no routing through which to reach it.
        const auto masters = found->FindMatchingGroups("Master");
        if (!masters.empty()) source.outputAudioMixerGroup = masters.front();
    }
    source.clip = _clip;
    source.loop = _isLoop;
    source.spatialBlend = _spatialObject ? 1.0f : 0.0f;
    return Engine::Ref<Engine::AudioSource>(source);
}

// Gives 0 for an unknown group as well as an empty one, which PlayRandom uses to avoid an empty
// range.
int AudioManager::GetGroupSize(std::string_view _keyGroup) const {
    for (const SoundsGroup& group : groups)
        if (group.key == _keyGroup) return static_cast<int>(group.clips.size());
    return 0;
}

// Switching off stops no source and removes no entry: loops and finish timers carry on, so a loop
// can be heard again when the sound is switched back on.
void AudioManager::SetStateSoundLocal(bool _state) {
    soundState = _state;
    Save::SaveManager::SetKey("Sound", _state);
    ApplySnapshot(_state ? defaultSoundSnapshot : muteSoundSnapshot);
}

void AudioManager::SetStateMusicLocal(bool _state) {
    musicState = _state;
    Save::SaveManager::SetKey("Music", _state);
    ApplySnapshot(_state ? defaultMusicSnapshot : muteMusicSnapshot);
}

// Returns the handle of the started routine; Begin ignores it and lets its timers run out.
Engine::RoutineHandle AudioManager::Invoke(std::function<void()> _func, float _time) {
    return StartRoutine(InvokeLocal(std::move(_func), _time));
}

// The parameters are taken by value on purpose: the coroutine outlives the call that starts it,
// and a reference would dangle after the first wait. The wait uses real time, so changes to the
// game's time scale do not shift the moment a clip is considered finished.
Engine::Routine AudioManager::InvokeLocal(std::function<void()> _func, float _time) {
    co_await Engine::WaitSecondsRealtime(_time);
    if (_func) _func();
}

}  // namespace Tamber::Audio
