#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace Engine

namespace Fireworks {
class StageFilling;
}

namespace Fireworks::Content {

// The ring round the stirred container on the mixing screen: it fills a step
// with each round of the spoon, the container's layers blend as it fills, and
// when it is full the work pops: "Mixed!", a spray of sparks and a chime.
class StirProgress : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> segments;  // round the ring, clockwise from the top
    Engine::Ref<Engine::GameObject> mixedLabel;        // "Mixed!", shown at the pop
    Engine::Ref<Engine::ParticleSystem> sparks;        // at the container's mouth
    Engine::Ref<StageFilling> stageFilling;            // whose current container is stirred
    int stirsToMix = 4;
    float roundTime = 0.42f;  // one round of the spoon: the fill and the blend take as long

    // One round of the spoon has begun.
    void OnStir();
    // 0 to 1: how much of the ring is lit (it eases up to each new step).
    float Fill() const { return fill; }
    int LitSegments() const;
    int Stirs() const { return stirs; }

    void OnEnable() override;

private:
    void ShowFill(float value);
    void Pop();

    int stirs = 0;
    float fill = 0.0f;
};

}  // namespace Fireworks::Content
