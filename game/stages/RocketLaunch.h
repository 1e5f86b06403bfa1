#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/data/CraftingStep.h"
#include "game/stages/CupData.h"
#include "game/stages/FireworkLaunch.h"

namespace Fireworks {

// Flies a rocket: after a short wait it climbs to a fixed height, vanishes,
// bursts once per filling of the firework model on the same object (one
// filling after the other; a filling of several copies is a volley spread
// across the sky), and once the last spark has died and a short pause has
// passed destroys itself and reports the end of the flight. Each copy is
// heard where the listener is, after the time its sound takes to get there.
// The flight runs on tweens in game time.
class RocketLaunch : public FireworkLaunch {
public:
    // Scene settings.
    float takeOffAltitude = 80.0f;      // world height of the top of the climb
    float takeOffTime = 2.0f;           // seconds of the climb
    float timeBetweenExplosion = 2.0f;  // seconds after each filling's burst
    // Seconds after the last spark of the last burst has died before the flight ends.
    float delayShowFinishMenu = 0.8f;
    // The longest the end waits for sparks after the last burst (a burst that never ends).
    float finishTimeout = 15.0f;
    float scatter = 5.0f;  // radius of the random jitter of several copies (a volley's copies take 30 % of it)
    // A volley: copies side by side this far apart across the sky (world X),
    // alternately up to volleyRise above and half of it below the top, one
    // after the other at a random stagger in volleyStagger seconds.
    float volleySpread = 3.5f;
    float volleyRise = 8.0f;
    float volleyStaggerMin = 0.2f;
    float volleyStaggerMax = 0.4f;
    // Breaks at least this big (BreakStrength) jolt the camera, by their size over this.
    float kickFrom = 0.8f;
    std::string explosionSound = "Explosion";   // group of a burst heard close by
    std::string distantSound = "DistantBurst";  // group of a burst heard far off, and of its echo
    // A powder cup whose object data is the template a filling without a form
    // bursts as; none: such a filling bursts as nothing.
    Engine::Ref<CupData> defaultExplosionPrefab;
    float startDelay = 0.3f;             // seconds before the climb
    std::string flySound = "RocketFly";  // played at launch
    // The flame and smoke: played at launch, and at the top of the climb left
    // behind in the world to fade out and remove themselves.
    std::vector<Engine::Ref<Engine::ParticleSystem>> flightEffects;

    void Launch(std::function<void()> _onComplete) override;
    // Spawns one explosion copy for the filling at the rocket's position (or
    // scattered around it when the filling asks for several) and colours it.
    void SpawnExplosion(const FillingData& _fillingData);

private:
    void ReachTop();
    void BurstCurrentFilling();
    // Spawns a copy at the given place and sends its sound on its way.
    void SpawnAt(const FillingData& _fillingData, const glm::vec3& _position);
    void SendSound(const Engine::GameObject& _burst, const glm::vec3& _position);
    // Ends the flight once every copy has gone (or the timeout has passed), after the pause.
    void WaitForLastSpark(std::function<void()> _onComplete, double _since);
    void CheckLastSpark(const std::shared_ptr<std::function<void()>>& _onComplete, double _since);

    std::vector<FillingData> fillings;
    std::size_t fillingIndex = 0;
    int pendingCopies = 0;  // staggered copies of a volley not spawned yet
    std::vector<Engine::Ref<Engine::GameObject>> bursts;
    Engine::Sequence sparkWatch;
};

}  // namespace Fireworks
