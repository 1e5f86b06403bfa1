#pragma once

namespace Engine {
class Button;
class ObjectTemplate;
class Scene;
class Transform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class ItemDragManager;
class StageFilling;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;

// The layer of the burst preview's sky: only its own camera draws it.
inline constexpr int kPreviewLayer = 1;

// What the filling stage is built into: the stage and its screen (a stage
// screen with its title bar), the screen's own menu button, and the table.
struct FillingStageParts {
    StagesManager* stages = nullptr;
    StageFilling* stage = nullptr;
    Tamber::UI::UIViewData* screen = nullptr;
    Engine::Button* menuButton = nullptr;
    Engine::Transform* table = nullptr;                    // the table top, its origin at its centre
    const Engine::ObjectTemplate* defaultBurst = nullptr;  // what a filling without a form bursts as
};

// The powder-charge container and where it stands on the table, the point
// the powder flies to and the pose the cups pour from, and the filling
// screen: step views, step title, the cup strip, the continue button, and a
// window of sky that bursts the filling as it stands.
struct FillingStageBuilt {
    ItemDragManager* strip = nullptr;            // the cup strip's drag manager
    Engine::Transform* containerSpot = nullptr;  // on the table, where every container stands
};
FillingStageBuilt BuildFillingStage(Engine::Scene& scene, ContentAssets& assets, const FillingStageParts& parts);

}  // namespace Fireworks::Content
