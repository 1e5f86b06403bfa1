#pragma once

namespace Engine {
class Scene;
class VirtualCamera;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class StageLaunch;
class StageStorageScreen;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;
struct UiArt;

// What the launch site is built into: the launch stage's screen and the
// finish screen (both empty views), the stage and its camera.
struct LaunchParts {
    Tamber::UI::UIViewData* launchScreen = nullptr;
    Tamber::UI::UIViewData* finishScreen = nullptr;
    StageLaunch* stage = nullptr;
    Engine::VirtualCamera* camera = nullptr;
};

// The launch point out in the night at (0, 0, 100) with the camera that
// watches the climb and the bursts, the launch button, and the finish screen:
// light rays turning behind the reward, the X3 multiplier, menu and restart.
void BuildLaunchSite(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, const LaunchParts& parts,
                     StagesManager& stages, StageStorageScreen& storage);

}  // namespace Fireworks::Content
