#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/CraftingStep.h"
#include "game/stages/CupData.h"
#include "game/stages/FireworkLaunch.h"

namespace Fireworks {

// Flies a rocket: after a short wait it climbs to a fixed height, vanishes,
// bursts once per filling of the firework model on the same object (one
// filling after the other), and after a final pause destroys itself and
// reports the end of the flight. The whole flight is one tween sequence in
// game time.
class RocketLaunch : public FireworkLaunch {
public:
    // Scene settings.
    float takeOffAltitude = 80.0f;      // world height of the top of the climb
    float takeOffTime = 2.0f;           // seconds of the climb
    float timeBetweenExplosion = 2.0f;  // seconds after each filling's burst
    float delayShowFinishMenu = 3.0f;   // extra seconds after the last burst's interval
    float scatter = 5.0f;               // radius of the random offset of several copies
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

    std::vector<FillingData> fillings;
    std::size_t fillingIndex = 0;
};

}  // namespace Fireworks
