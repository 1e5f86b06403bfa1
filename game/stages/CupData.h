#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/data/CupValue.h"

namespace Engine {
class MeshRenderer;
class ObjectTemplate;
class Sprite;
}  // namespace Engine

namespace Fireworks {

// On every powder-cup model: the value the cup stands for (CupValue), the
// strip picture on its material, and the pour that empties it into the powder
// container.
class CupData : public CupValue {
public:
    // Draws the icon on the cup's own copy of the preview material.
    void SetPreview(const Engine::Sprite* _icon);
    // Starts the pour towards _animationFinishPosition; the cup removes itself after it.
    void Pour(Engine::Ref<Engine::Transform> _animationFinishPosition);
    // The pour itself, for callers that start it as their own routine.
    Engine::Routine AnimationFilling(Engine::Ref<Engine::Transform> _animationFinishPosition);

    // Template settings.
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    std::int32_t materialIndex = 1;
    const Engine::ObjectTemplate* powderPrefab = nullptr;
    Engine::Ref<Engine::Transform> powderSpawnPoint;
    std::int32_t numberViewsForAnimation = 5;
    float spawnTime = 0.1f;
    float movingTime = 0.1f;
    float deleteAnimationTime = 0.3f;
};

}  // namespace Fireworks
