/*
 * Stores decibels by group index and passes edits and transitions on to the mixer.
 */
#include "engine/audio/AudioMixerSnapshot.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"

namespace Engine {

float AudioMixerSnapshot::GetVolume(const AudioMixerGroup& group) const {
    if (&group.Mixer() != mixer || group.index >= decibels.size()) return 0.0f;
    return decibels[group.index];
}

AudioMixerSnapshot& AudioMixerSnapshot::SetVolume(const AudioMixerGroup& group, float value) {
    if (&group.Mixer() != mixer) return *this;
    // Groups skipped over get 0 dB: setting index 3 in an empty list makes four entries, the first
    // three at 0.
    if (decibels.size() <= group.index) decibels.resize(group.index + 1, 0.0f);
    decibels[group.index] = value;
    // Makes the change audible at once when this snapshot is the settled target.
    mixer->SnapshotChanged(*this);
    return *this;
}

void AudioMixerSnapshot::TransitionTo(float timeToReach) { mixer->TransitionTo(*this, timeToReach); }

float AudioMixerSnapshot::Gain(std::size_t groupIndex) const {
    return AudioMixer::DecibelsToLinear(groupIndex < decibels.size() ? decibels[groupIndex] : 0.0f);
}

}  // namespace Engine
