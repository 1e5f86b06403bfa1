/*
 * Divides straight-line distance by the speed of sound: 686 metres gives 2 seconds.
 */
#include "game/stages/BurstAcoustics.h"

#include <glm/geometric.hpp>

namespace Fireworks {

float SoundDelay(const glm::vec3& from, const glm::vec3& to) { return glm::distance(from, to) / kSpeedOfSound; }

}  // namespace Fireworks
