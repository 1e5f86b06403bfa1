#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Fireworks {
class ItemsDataBase;
}

namespace Fireworks::Content {

struct ContentAssets;
struct ExplosionLibrary;

// The four filling lists of the catalogue: a powder cup per choice (burst
// form, burst count, burst colour, trail colour), each a template "Cup/…"
// with its value, its powder and a strip icon drawn in code.
void BuildCups(ItemsDataBase& catalogue, ContentAssets& assets, const ExplosionLibrary& explosions);

// Where a cup's foot goes, and how the cup turns, to pour into `mouth`: tipped
// over on its side with its spout just above the mouth.
struct CupPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
CupPose PourPose(const glm::vec3& mouth);

}  // namespace Fireworks::Content
