#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks {
class ItemDragManager;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;

// A soft glow on the table where a dragged item will go, shown and pulsing
// while an item from `strip` is on its way there. Drawn over `target` (a
// point of the workshop) on `screen`, beneath everything else on it.
void AddDropGlow(Engine::Scene& scene, ContentAssets& assets, ItemDragManager& strip, Engine::Transform& screen,
                 Engine::Transform& target);

// "Filling 1 of 2" under the filling screen's step title for a firework with
// more than one filling; nothing for a firework with one.
void AddFillingCounter(Engine::Scene& scene, StagesManager& stages, Engine::Transform& screen);

}  // namespace Fireworks::Content
