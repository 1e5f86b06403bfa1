#pragma once

namespace Engine {
class Scene;
class RectTransform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class FinishLaunchScreen;
class OrderBoard;
}  // namespace Fireworks

namespace Fireworks::Content {

struct UiArt;

// The townsfolk's orders: an "Orders" button on the start screen's safe area
// that opens the board in `window`, and the "Order filled!" line on the
// finish screen, which judges every launch on the board.
OrderBoard& BuildOrders(Engine::Scene& scene, const UiArt& art, Engine::RectTransform& startSafeArea,
                        Tamber::UI::UIViewData& window, FinishLaunchScreen& finish);

}  // namespace Fireworks::Content
