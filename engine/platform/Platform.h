#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Rect.h"
#include "engine/platform/ClipRecorder.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/LinkLauncher.h"

namespace Engine {

// What the game may ask of the device: the screen and its safe area, the
// operating system's description, the application identifier, and opening a
// link. The app fills it in from the window and the system; tests set it.
class Platform {
public:
    Platform();

    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height);

    // Pixels cut from each edge by notches and rounded corners.
    void SetSafeAreaInsets(float left, float top, float right, float bottom);
    // The part of the screen clear of cut-outs, origin bottom-left; the whole
    // screen when the insets leave nothing.
    Rect SafeArea() const;

    const std::string& OperatingSystem() const { return operatingSystem; }
    void SetOperatingSystem(std::string text) { operatingSystem = std::move(text); }

    const std::string& ApplicationIdentifier() const { return applicationIdentifier; }
    void SetApplicationIdentifier(std::string id) { applicationIdentifier = std::move(id); }

    // Opens an http or https address in the system browser. Anything else
    // (other schemes, no host, spaces or control characters) writes one log
    // line, opens nothing and returns false.
    bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    void SetLinkLauncher(std::unique_ptr<LinkLauncher> launcher);

    // The clipboard; one inside the process until the front end sets the device's.
    Clipboard& GetClipboard() { return *clipboard; }
    void SetClipboard(std::unique_ptr<Clipboard> device) {
        clipboard = device ? std::move(device) : std::make_unique<MemoryClipboard>();
    }

    // What records the launch for the player to keep; one that makes none until the front end sets the device's.
    ClipRecorder& GetClipRecorder() { return *clipRecorder; }
    void SetClipRecorder(std::unique_ptr<ClipRecorder> device) {
        clipRecorder = device ? std::move(device) : std::make_unique<NoClipRecorder>();
    }

private:
    int screenWidth = 1080;
    int screenHeight = 1920;
    float insetLeft = 0.0f, insetTop = 0.0f, insetRight = 0.0f, insetBottom = 0.0f;
    std::string operatingSystem;
    std::string applicationIdentifier = "com.fireworksworkshop.game";
    std::unique_ptr<LinkLauncher> linkLauncher;
    std::unique_ptr<Clipboard> clipboard = std::make_unique<MemoryClipboard>();
    std::unique_ptr<ClipRecorder> clipRecorder = std::make_unique<NoClipRecorder>();
};

}  // namespace Engine
