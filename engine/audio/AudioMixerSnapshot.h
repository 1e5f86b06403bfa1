#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AudioMixer;
class AudioMixerGroup;

// A named set of group volumes of one AudioMixer, in decibels: 0 dB leaves a
// group unchanged, -6.02 dB halves it, AudioMixer::kSilenceDecibels (-80 dB)
// and below silence it. A group the snapshot does not set is at 0 dB, so the
// result of a transition never depends on the snapshot before it. Made by
// AudioMixer::AddSnapshot and owned by the mixer.
class AudioMixerSnapshot final : public Object {
public:
    const std::string& Name() const { return name; }
    AudioMixer& Mixer() const { return *mixer; }

    // The volume this snapshot gives `group`, in dB; 0 for a group of another mixer.
    float GetVolume(const AudioMixerGroup& group) const;
    // Sets it; a group of another mixer is ignored. Returns this snapshot, to chain.
    AudioMixerSnapshot& SetVolume(const AudioMixerGroup& group, float decibels);

    // Moves the mixer's groups from where they are now to this snapshot over
    // timeToReach seconds of real time (unaffected by the time scale), with
    // the gains changing linearly; at once when timeToReach <= 0.
    void TransitionTo(float timeToReach);

private:
    friend class AudioMixer;
    AudioMixerSnapshot(AudioMixer& owner, std::string snapshotName) : mixer(&owner), name(std::move(snapshotName)) {}
    // The linear gain for the group at this index.
    float Gain(std::size_t groupIndex) const;

    AudioMixer* mixer;
    std::string name;
    std::vector<float> decibels;  // by group index; missing entries are 0 dB
};

}  // namespace Engine
