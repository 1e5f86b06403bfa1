#pragma once

namespace Engine {
class Scene;
}
namespace Tamber::UI {
class UIViewData;
}
namespace Fireworks {
class FinishLaunchScreen;
class FireworkSharing;
class StageStorageScreen;
}  // namespace Fireworks

namespace Fireworks::Content {

struct UiArt;

// Fireworks as codes: "Enter a code" in the storage screen's title bar, a
// "Share" button on the finish screen, and the window that shows a code.
FireworkSharing& BuildSharing(Engine::Scene& scene, const UiArt& art, Tamber::UI::UIViewData& storageScreen,
                              StageStorageScreen& storage, Tamber::UI::UIViewData& window, FinishLaunchScreen& finish);

}  // namespace Fireworks::Content
