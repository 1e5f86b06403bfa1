#pragma once

namespace Engine {
class Scene;
class RectTransform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class BookOfDiscoveries;
class FinishLaunchScreen;
}  // namespace Fireworks

namespace Fireworks::Content {

struct UiArt;

// The book of discoveries: a "Book" button on the start screen's safe area
// that opens the book's pages in `window`, and the finish screen's line for
// the combinations a launch found first.
BookOfDiscoveries& BuildBook(Engine::Scene& scene, const UiArt& art, Engine::RectTransform& startSafeArea,
                             Tamber::UI::UIViewData& window, FinishLaunchScreen& finish);

}  // namespace Fireworks::Content
