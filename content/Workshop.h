#pragma once

#include <vector>

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks::Content {

struct ContentAssets;

// Where the workshop's furniture stands, for the stage cameras and the props.
struct WorkshopPlaces {
    Engine::Transform* table = nullptr;            // the table top; its local origin is its centre
    Engine::Transform* shelves = nullptr;          // the storage corner
    Engine::Transform* craftingSpot = nullptr;     // on the table, where picked items are put to work
    std::vector<Engine::Transform*> storageSpots;  // on the shelf boards, in shelf order: a stored firework each
};

// The room: floor, walls with a window onto the night, the work table with
// its tools, the storage shelves, and the lamp light.
WorkshopPlaces BuildWorkshop(Engine::Scene& scene, ContentAssets& assets);

}  // namespace Fireworks::Content
