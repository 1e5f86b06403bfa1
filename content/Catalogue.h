#pragma once

namespace Engine {
class Scene;
}

namespace Fireworks::Content {

struct ContentAssets;

// The item catalogue: the tubes (each a firework model with its crafting
// steps) and the caps, their templates in the asset library ("Tube/…",
// "Cap/…") and their strip icons drawn in code.
void BuildCatalogue(Engine::Scene& scene, ContentAssets& assets);

}  // namespace Fireworks::Content
