/*
 * Builds each group's path from its parent's and multiplies gains up the tree.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <utility>

namespace Engine {

// The path reads the member name, already initialised, because groupName has been moved from.
AudioMixerGroup::AudioMixerGroup(AudioMixer& owner, std::string groupName, AudioMixerGroup* parentGroup,
                                 std::size_t groupIndex)
    : mixer(&owner),
      name(std::move(groupName)),
      path(parentGroup ? parentGroup->path + "/" + name : name),
      parent(parentGroup),
      index(groupIndex) {}

float AudioMixerGroup::EffectiveVolume() const {
    float gain = volume;
    // Own volume 0.8 under parents at 0.5 and 0.5 gives 0.2.
    for (const AudioMixerGroup* up = parent; up; up = up->parent) gain *= up->volume;
    return gain;
}

}  // namespace Engine
