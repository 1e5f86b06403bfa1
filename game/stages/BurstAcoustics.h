#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Fireworks {

class Crowd;

// Sound in air at night, metres per second.
inline constexpr float kSpeedOfSound = 343.0f;

// Seconds a sound takes from one point to another.
float SoundDelay(const glm::vec3& from, const glm::vec3& to);

// How the launch area carries a burst's sound: the hills that send it back,
// and the crowd that hears it. On the area's root; the active area's is the
// one a burst finds.
class BurstAcoustics : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<Engine::Transform> echoFrom;  // the hills that answer; none: no echo
    float echoVolume = 0.35f;                 // of the burst's own level
    float nearDistance = 60.0f;               // full volume up to this far, then falling as 1/distance
    float farDistance = 260.0f;               // past halfway from near to far, only the dull, distant sound is heard
    Engine::Ref<Crowd> crowd;                 // who cheers; none: nobody
};

}  // namespace Fireworks
