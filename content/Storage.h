#pragma once

#include <vector>

namespace Engine {
class Button;
class Scene;
class Transform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class StageStorageScreen;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;
struct UiArt;

// What the storage is built into: its stage screen (with the title bar's
// menu button), an empty window view for the no-free-place window, and the
// spots on the shelf boards.
struct StorageParts {
    Tamber::UI::UIViewData* screen = nullptr;
    Engine::Button* menuButton = nullptr;
    Tamber::UI::UIViewData* notPlaceWindow = nullptr;
    std::vector<Engine::Transform*> spots;
};

// One storage place per spot, each with a shelf view on the storage screen
// that follows its spot on the screen and opens launch and sell buttons; the
// screen's menu and launch-site buttons; the no-free-place window.
void BuildStorage(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, const StorageParts& parts,
                  StagesManager& stages, StageStorageScreen& stage);

}  // namespace Fireworks::Content
