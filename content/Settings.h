#pragma once

namespace Engine {
class Scene;
}

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class SettingsWindow;
}

namespace Fireworks::Content {

struct ContentAssets;
struct UiArt;

// Where the settings window's link buttons lead.
inline constexpr const char* kStorePagePrefix = "https://play.google.com/store/apps/details?id=";
inline constexpr const char* kMoreGamesLink = "https://fireworks-workshop.example/more-games";
inline constexpr const char* kPrivacyPolicyLink = "https://fireworks-workshop.example/privacy";

// Fills the settings window: its panel, title and close button, the sound,
// music and shadow switches with their icons, and the three link buttons.
// The scene's main light must exist already: the shadow switch acts on it,
// and it gets the component that applies the stored shadow choice at start.
SettingsWindow& BuildSettingsWindow(Engine::Scene& scene, ContentAssets& assets, const UiArt& art,
                                    Tamber::UI::UIViewData& window);

}  // namespace Fireworks::Content
