#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class StartScreen;
}

namespace Fireworks::Content {

struct ContentAssets;
struct UiArt;

// Lays out the main menu inside the safe area: the title, the start, storage
// and settings buttons, and the money-for-ad button. Its StartScreen
// component is returned for the scene to give it the stages and windows.
StartScreen& BuildStartScreen(Engine::Scene& scene, ContentAssets& assets, const UiArt& art,
                              Tamber::UI::UIViewData& screen);

// A dark band across the top of the canvas exactly as tall as the cut-out
// above the safe area (nothing on a screen without one), so the notch sits
// on a calm strip rather than over the 3D view.
void BuildCutOutBand(Engine::Scene& scene, Engine::Transform& canvasRoot, const UiArt& art);

}  // namespace Fireworks::Content
