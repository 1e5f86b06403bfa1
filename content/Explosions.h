#pragma once

#include <vector>

namespace Engine {
class ObjectTemplate;
class Scene;
}  // namespace Engine

namespace Fireworks::Content {

struct ContentAssets;

// The burst forms a filling can choose, in the order of the explosion-form
// list. Each is a template "Explosion/<Form>" in the asset library whose root
// carries the burst's particles and removes itself when the burst is over.
struct ExplosionLibrary {
    std::vector<const char*> names;                       // "Peony", "Chrysanthemum", ...
    std::vector<const Engine::ObjectTemplate*> forms;     // same order as names
    const Engine::ObjectTemplate* defaultForm = nullptr;  // what a filling without a form bursts as
};

// Builds the burst templates; call before the catalogue, which points its cups at them.
ExplosionLibrary BuildExplosions(Engine::Scene& scene, ContentAssets& assets);

}  // namespace Fireworks::Content
