#pragma once

namespace Engine {
class Button;
class Scene;
class Transform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class ItemDragManager;
class StageFilling;
class StageMixing;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;

struct MixingStageParts {
    StagesManager* stages = nullptr;
    StageMixing* stage = nullptr;
    StageFilling* filling = nullptr;
    ItemDragManager* tubeStrip = nullptr;  // its CurrentItem is the tube being crafted
    Tamber::UI::UIViewData* screen = nullptr;
    Engine::Button* menuButton = nullptr;        // leaves the craft (the confirm window's Leave button)
    Engine::Transform* containerSpot = nullptr;  // where the filling's container stands
};

// The spoon over the container with its animation controller (lowered, four
// stirs either way, lifted out: the lift's exit ends the mixing), the camera
// that watches the container fly into the tube, the swipe panel over the
// whole mixing screen and its two tutorial hands.
void BuildMixingStage(Engine::Scene& scene, ContentAssets& assets, const MixingStageParts& parts);

// Stirs the spoon needs once it is down.
inline constexpr int kStirsToMix = 4;

}  // namespace Fireworks::Content
