#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class GameObject;
class ObjectTemplate;
}  // namespace Engine

namespace Tamber::Currency {

// Shows a gain as a burst of icons: each pops out around the start, then flies
// into finishTransform and makes finishIcon pulse. One icon sets off every
// timeBetweenSpawn seconds; once the last has set off the gain is credited,
// while icons are still in the air. Runs in game time; several gains may fly
// at once, each crediting its own.
class CurrencyAnimation : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<Engine::RectTransform> defaultStartTransform;  // start when Play gets none; none: this object
    Engine::Ref<Engine::RectTransform> finishTransform;  // target, its anchors copied to each icon; none: this object
    int countSpawnedIcons = 10;                          // icons per gain
    const Engine::ObjectTemplate* iconPrefab = nullptr;  // one flying icon; none: the gain keeps its timing unseen
    float circleRadius = 300.0f;                         // pop-out radius around the start, in UI world units
    Engine::Ref<Engine::Transform> finishIcon;           // pulses at each arrival; none: no pulse
    float finishScale = 1.2f;                            // pulse scale factor
    float timeBetweenSpawn = 0.1f;                       // seconds between two icons
    float spawnTime = 0.5f;                              // mean seconds of the pop-out
    float flyTime = 0.5f;                                // mean seconds of the flight
    float deviationTime = 0.1f;                          // largest random deviation of both times, either way

    Engine::Event<> OnSpawnViewCurrency;      // once when a gain's icons start
    Engine::Event<> OnFinishFlyViewCurrency;  // each time an icon arrives

    // Starts a gain from _startPosition (none: defaultStartTransform) and
    // calls _func, which is required, exactly once to credit it: after the
    // last icon has set off, or at once when this object is inactive, or at
    // the moment it is deactivated mid-gain (its routine stops there). A gain
    // whose animation is destroyed first is not credited.
    void Play(std::function<void()> _func, Engine::Ref<Engine::Transform> _startPosition = {});

    void OnDisable() override;

private:
    struct PendingCredit {
        std::uint64_t gain;
        std::function<void()> func;
    };

    // The gain's routine: raises OnSpawnViewCurrency, sets off the icons one by one, then calls _func.
    Engine::Routine Fly(Engine::Ref<Engine::Transform> _startPosition, std::function<void()> _func);
    void SpawnIcon(const glm::vec3& _start);
    // Runs the gain's credit if it is still owed.
    void Credit(std::uint64_t _gain);
    void Arrive(const Engine::Ref<Engine::GameObject>& _icon);

    std::vector<PendingCredit> pendingCredits;  // owed credits, oldest first
    std::uint64_t lastGain = 0;
};

}  // namespace Tamber::Currency
