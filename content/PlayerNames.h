#pragma once

// Names of the scene objects that the scripted player looks for: the workshop
// builds them under these names and the player finds them by them, so a
// renamed button is renamed for both.
namespace Fireworks::Content::PlayerNames {

// The screens the player tells apart.
inline constexpr const char* kStartScreen = "StartScreen";
inline constexpr const char* kSelectTubeScreen = "SelectTubeScreen";
inline constexpr const char* kSelectCapScreen = "SelectCapScreen";
inline constexpr const char* kFillingScreen = "FillingScreen";
inline constexpr const char* kMixingScreen = "MixingScreen";
inline constexpr const char* kLaunchScreen = "LaunchScreen";
inline constexpr const char* kStorageScreen = "StorageScreen";
// A view whose name ends so is a window, shown over the screens.
inline constexpr const char* kWindowSuffix = "Window";

// Buttons.
inline constexpr const char* kButtonStart = "ButtonStart";
inline constexpr const char* kButtonContinue = "ButtonContinue";
inline constexpr const char* kButtonMenu = "ButtonMenu";
inline constexpr const char* kButtonLaunch = "ButtonLaunch";
inline constexpr const char* kButtonSell = "ButtonSell";
inline constexpr const char* kButtonClose = "ButtonClose";
// Each shelf's button: the prefix and the place's index.
inline constexpr const char* kShelfPrefix = "Shelf";

// An item strip, its row of cells, and the price badges of a locked cell.
inline constexpr const char* kStrip = "Strip";
inline constexpr const char* kStripCells = "Content";
inline constexpr const char* kPriceAd = "PriceAd";
inline constexpr const char* kPriceMoney = "PriceMoney";

}  // namespace Fireworks::Content::PlayerNames
