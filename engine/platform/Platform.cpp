/*
 * Holds what the front end reports about the device and turns it into values the game can use.
 * Sizes and insets are clamped as they are set, so SafeArea works from sane numbers. OpenURL
 * passes an address to the launcher only after IsOpenableUrl accepts it.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/utsname.h>
#endif

namespace Engine {

Platform::Platform() : linkLauncher(std::make_unique<SpawnLinkLauncher>()) {
#if !defined(__EMSCRIPTEN__)
    utsname info{};
    // If uname fails, the description stays empty until SetOperatingSystem is called.
    if (uname(&info) == 0) operatingSystem = std::string(info.sysname) + " " + info.release;
#endif
}

void Platform::SetScreenSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

void Platform::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    insetLeft = std::max(0.0f, left);
    insetTop = std::max(0.0f, top);
    insetRight = std::max(0.0f, right);
    insetBottom = std::max(0.0f, bottom);
}

Rect Platform::SafeArea() const {
    const float w = static_cast<float>(screenWidth) - insetLeft - insetRight;
    const float h = static_cast<float>(screenHeight) - insetTop - insetBottom;
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // The origin is bottom-left, so y is the bottom inset: 1080x1920 with top 100 and bottom 50
    // gives {0, 50, 1080, 1770}.
    return {insetLeft, insetBottom, w, h};
}

bool Platform::IsOpenableUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        // Only the address is lowered, so the prefix must be given in lower case.
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t hostStart = 0;
    if (startsWithNoCase("https://"))
        hostStart = 8;
    else if (startsWithNoCase("http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Through unsigned char, bytes from 0x80 up are not negative and so pass the control
        // character test.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Debug("Refused to open a link that is not a plain http or https address");
        return false;
    }
    // A null launcher turns link opening off.
    if (!linkLauncher) return false;
    return linkLauncher->Launch(std::string(url));
}

void Platform::SetLinkLauncher(std::unique_ptr<LinkLauncher> launcher) { linkLauncher = std::move(launcher); }

}  // namespace Engine
