#pragma once

#include <string>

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

// An item strip on a screen: a scrolling row of cells along the bottom, a drop
// zone over the middle of the screen, and the drag manager on the screen's own
// object, which glides dropped items to `finishPosition`. The screen fills the
// strip (ItemDragManager::Init) when it is shown.
ItemDragManager& BuildItemStrip(Engine::Scene& scene, Engine::Transform& screen, ContentAssets& assets,
                                StagesManager& stages, Engine::Transform& finishPosition);

}  // namespace Fireworks::Content
