/*
 * Turns the platform's safe area into UI anchors, as fractions of the screen, and into the margins
 * above and below it. GetAnchors keeps the pair it works out, with a top edge that also depends on
 * the API level read from the operating system's text. The two offsets are read afresh on each
 * call and leave that factor out.
 */
#include "framework/notch/NotchManager.h"

#include <cctype>

#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Tamber::Notch {

std::optional<int> NotchManager::ReadApiLevel(std::string_view _operatingSystem) {
    const std::size_t dash = _operatingSystem.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // At most three characters are read: "-26 (" gives "26 ", trimmed to 26. This bound also keeps
    // the sum below from overflowing.
    std::string_view digits = _operatingSystem.substr(dash + 1, 3);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    int level = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        level = level * 10 + (c - '0');
    }
    return negative ? -level : level;
}

NotchManager::Anchors NotchManager::GetAnchors() {
    // Both corners at zero count as not yet worked out; once kept, the pair does not follow a
    // later change of the safe area.
    if (anchors.first != glm::vec2(0.0f) || anchors.second != glm::vec2(0.0f)) return anchors;
    const Engine::Platform& platform = GetScene().GetPlatform();
    const Engine::Rect safe = platform.SafeArea();
    const auto width = static_cast<float>(platform.ScreenWidth());
    const auto height = static_cast<float>(platform.ScreenHeight());
    const std::optional<int> level = ReadApiLevel(platform.OperatingSystem());
    const float k = level && (*level == 26 || *level == 27) ? sizeMultiply : 1.0f;
    anchors.first = {safe.x / width, safe.y / height};
    // With a screen height of 2000, a safe y of 100 and a safe height of 1800, the top is k * 1900
    // / 2000 = k * 0.95.
    anchors.second = {(safe.x + safe.width) / width, k * (safe.y + safe.height) / height};
    return anchors;
}

float NotchManager::GetUpOffset() const {
    const Engine::Platform& platform = GetScene().GetPlatform();
    const Engine::Rect safe = platform.SafeArea();
    return static_cast<float>(platform.ScreenHeight()) - (safe.y + safe.height);
}

float NotchManager::GetDownOffset() const { return GetScene().GetPlatform().SafeArea().y; }

}  // namespace Tamber::Notch
