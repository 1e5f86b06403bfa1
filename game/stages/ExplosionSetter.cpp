/*
 * Recolours one explosion's particle effect from its filling data, touching only the colours whose
 * use flag is set.
 */
#include "game/stages/ExplosionSetter.h"

namespace Fireworks {

void ExplosionSetter::SetData(const FillingData& _data) {
    Engine::ParticleSystem* effect = particle.Get();
    if (!effect) return;
    if (_data.useExplosionColor) effect->SetStartColor(_data.explosionColor);
    if (_data.useTrailColor) effect->SetTrailColor(_data.trailColor);
}

}  // namespace Fireworks
