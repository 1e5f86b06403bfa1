#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/CraftingStep.h"

namespace Fireworks {

// On the root of every explosion template: colours one spawned copy from the
// filling that made it.
class ExplosionSetter : public Engine::Component {
public:
    // The template's particle effect (scene setting); without one SetData changes nothing.
    Engine::Ref<Engine::ParticleSystem> particle;

    // The start colour becomes explosionColor when useExplosionColor is set;
    // both trail colours become trailColor when useTrailColor is set. An unset
    // flag leaves the template's own colour.
    void SetData(const FillingData& _data);
};

}  // namespace Fireworks
