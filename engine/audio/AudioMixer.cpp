/*
 * Keeps a tree of volume groups and moves their gains between snapshots. Starting a transition
 * records where each group stands, and Update then blends linearly towards the target until the
 * duration is used up. A duration of 0 means that no transition runs and that the groups already
 * sit at the target's gains, if there is a target. Snapshots store volumes by a group's index in
 * the flat list, so that list must only ever grow at its end.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <utility>

#include "engine/core/Scene.h"

namespace Engine {

namespace {

// The views point into the caller's text, which must outlive them. An empty path gives one empty
// name, not an empty list.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    for (;;) {
        const std::size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return names;
        path.remove_prefix(slash + 1);
    }
}

// Whether `part` occurs in `whole` as a run of consecutive names.
bool ContainsRun(const std::vector<std::string_view>& whole, const std::vector<std::string_view>& part) {
    if (part.size() > whole.size()) return false;
    for (std::size_t start = 0; start + part.size() <= whole.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < part.size() && same; ++i) same = whole[start + i] == part[i];
        if (same) return true;
    }
    return false;
}

void CollectDepthFirst(AudioMixerGroup& group, std::vector<AudioMixerGroup*>& out) {
    out.push_back(&group);
    for (std::size_t i = 0; i < group.ChildCount(); ++i) CollectDepthFirst(group.GetChild(i), out);
}

}  // namespace

AudioMixer::AudioMixer() {
    // AddGroup and FindMatchingGroups rely on this entry being at the front.
    groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr, 0)));
}

AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (!parent || &parent->Mixer() != this) parent = groups.front().get();
    for (AudioMixerGroup* child : parent->children)
        if (child->Name() == name) return *child;
    // The current size is the index the group will have once it is pushed below.
    auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), parent, groups.size()));
    AudioMixerGroup& added = *group;
    parent->children.push_back(&added);
    groups.push_back(std::move(group));
    if (target) {
        // A new group starts where the current snapshot would put it.
        added.volume = added.startVolume = target->Gain(added.index);
    }
    return added;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name) {
    if (AudioMixerSnapshot* existing = FindSnapshot(name)) return *existing;
    snapshots.push_back(std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(*this, std::move(name))));
    AudioMixerSnapshot& added = *snapshots.back();
    // The first snapshot becomes the target at once, so groups added later take their volume from
    // it.
    if (!target) TransitionTo(added, 0.0f);
    return added;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> all;
    CollectDepthFirst(*groups.front(), all);
    if (subPath.empty()) return all;
    const auto wanted = SplitPath(subPath);
    std::vector<AudioMixerGroup*> found;
    for (AudioMixerGroup* group : all)
        if (ContainsRun(SplitPath(group->Path()), wanted)) found.push_back(group);
    return found;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : snapshots)
        if (snapshot->Name() == name) return snapshot.get();
    return nullptr;
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // At the limit the formula would still give 0.0001, so true silence needs its own case. Above
    // it, -20 dB gives 0.1.
    if (decibels <= kSilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::TransitionTo(AudioMixerSnapshot& snapshot, float timeToReach) {
    target = &snapshot;
    // Starting from the present volumes lets a new transition interrupt a running one without a
    // jump.
    for (auto& group : groups) group->startVolume = group->volume;
    elapsed = 0.0f;
    // A negative or NaN time fails the comparison and becomes 0, which applies the target
    // immediately.
    duration = timeToReach > 0.0f ? timeToReach : 0.0f;
    Apply(duration > 0.0f ? 0.0f : 1.0f);
}

void AudioMixer::SnapshotChanged(const AudioMixerSnapshot& snapshot) {
    // A running transition picks the change up at its next step.
    if (&snapshot == target && duration == 0.0f) Apply(1.0f);
}

// Needs a target; a nonzero duration implies one, since only TransitionTo sets it.
void AudioMixer::Apply(float progress) {
    for (auto& group : groups) {
        const float to = target->Gain(group->index);
        // Going from 1.0 to 0.5, a progress of 0.25 gives 0.875. At the end the target is taken
        // directly, so no rounding error remains.
        group->volume = progress >= 1.0f ? to : group->startVolume + (to - group->startVolume) * progress;
    }
}

void AudioMixer::Update() {
    if (duration == 0.0f) return;
    elapsed += GetScene().GetTime().unscaledDeltaTime;
    if (elapsed >= duration) {
        // Clearing this ends the transition, and later edits to the target snapshot then apply at
        // once.
        duration = 0.0f;
        Apply(1.0f);
    } else {
        Apply(elapsed / duration);
    }
}

}  // namespace Engine
