#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AudioMixer;

// One bus of an AudioMixer's tree, the output a source is routed to. Its
// volume is set by the mixer's snapshots; a source hears the product of its
// group's volume and every parent's. Made by AudioMixer::AddGroup and owned
// by the mixer: keep a Ref, which empties when the mixer is destroyed.
class AudioMixerGroup final : public Object {
public:
    const std::string& Name() const { return name; }
    // Names from the root down, joined by '/': "Master/Music".
    const std::string& Path() const { return path; }
    // nullptr for the mixer's "Master".
    AudioMixerGroup* Parent() const { return parent; }
    AudioMixer& Mixer() const { return *mixer; }
    std::size_t ChildCount() const { return children.size(); }
    AudioMixerGroup& GetChild(std::size_t position) const { return *children[position]; }

    // This group's own gain at this moment, linear (0 is silence, 1 unchanged).
    float Volume() const { return volume; }
    // The gain a source routed here is played with: Volume() times every parent's.
    float EffectiveVolume() const;

private:
    friend class AudioMixer;
    friend class AudioMixerSnapshot;
    AudioMixerGroup(AudioMixer& owner, std::string groupName, AudioMixerGroup* parentGroup, std::size_t groupIndex);

    AudioMixer* mixer;
    std::string name;
    std::string path;
    AudioMixerGroup* parent;
    std::vector<AudioMixerGroup*> children;
    std::size_t index;         // place in the mixer's group list, which snapshots are keyed by
    float volume = 1.0f;       // linear, now
    float startVolume = 1.0f;  // linear, where the running transition began
};

}  // namespace Engine
