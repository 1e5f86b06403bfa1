#pragma once

namespace Engine {
class Scene;
}

namespace Fireworks::Content {

struct ContentAssets;
struct ExplosionLibrary;

// The item catalogue: the tubes (each a firework model with its crafting
// steps), the caps and the powder cups of the four filling lists, their
// templates in the asset library ("Tube/…", "Cap/…", "Cup/…") and their strip
// icons drawn in code. The explosion-form cups burst as `explosions`' forms.
void BuildCatalogue(Engine::Scene& scene, ContentAssets& assets, const ExplosionLibrary& explosions);

}  // namespace Fireworks::Content
