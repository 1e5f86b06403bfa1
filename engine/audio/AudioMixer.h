#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Component.h"

namespace Engine {

// A tree of groups under "Master", and named snapshots of their volumes.
// It lives on a scene object so that its transitions advance with the
// frames, in real time; sources route to its groups through
// AudioSource::outputAudioMixerGroup. The first snapshot added is the one
// the mixer starts in.
class AudioMixer : public Component {
public:
    // A snapshot volume at or below this many decibels is silence.
    static constexpr float kSilenceDecibels = -80.0f;

    AudioMixer();
    ~AudioMixer() override;

    AudioMixerGroup& Master() const { return *groups.front(); }
    // A new group under `parent` (Master when nullptr or of another mixer),
    // or the existing child of that name.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // A new snapshot, every group at 0 dB; the first one is applied at once.
    // Adding a name twice gives the existing snapshot.
    AudioMixerSnapshot& AddSnapshot(std::string name);

    // The groups whose path contains `subPath` as whole names in a row
    // ("Master" and "Master/Music" both match "Master/Music/Ui"; "Mus" matches
    // nothing), depth first from Master, so a group comes before the groups
    // under it. Every group for an empty path; empty when nothing matches.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // The snapshot with this name, or nullptr.
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    // The snapshot last transitioned to (the first one added, until then); nullptr when there is none.
    AudioMixerSnapshot* TargetSnapshot() const { return target; }

    std::size_t GroupCount() const { return groups.size(); }

    static float DecibelsToLinear(float decibels);

    void Update() override;

private:
    friend class AudioMixerSnapshot;
    void TransitionTo(AudioMixerSnapshot& snapshot, float timeToReach);
    void SnapshotChanged(const AudioMixerSnapshot& snapshot);
    // Sets every group `progress` (0..1) of the way from its start volume to the target's.
    void Apply(float progress);

    std::vector<std::unique_ptr<AudioMixerGroup>> groups;  // Master first, then in the order added
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots;
    AudioMixerSnapshot* target = nullptr;
    float elapsed = 0.0f;
    float duration = 0.0f;  // of the running transition; 0 when none runs
};

}  // namespace Engine
