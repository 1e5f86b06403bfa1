#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "framework/save/Singleton.h"

namespace Tamber::Notch {

// The safe area (the part of the screen clear of notches and rounded corners)
// as anchors in fractions of the screen, and the heights in screen pixels of
// the unsafe bands above and below it. Reads the scene's Platform.
class NotchManager : public Save::Singleton<NotchManager> {
public:
    // Minimum corner, maximum corner.
    using Anchors = std::pair<glm::vec2, glm::vec2>;

    // The factor of the top anchor on system API levels 26 and 27; 0.95 by default.
    float sizeMultiply = 0.95f;

    // Computed at the first call and cached for the rest of the run (later
    // screen or safe-area changes are not followed): (S.x / W, S.y / H) and
    // ((S.x + S.width) / W, k × (S.y + S.height) / H), where k is sizeMultiply
    // on API levels 26 and 27 and 1 otherwise, including when the system text
    // gives no readable level.
    Anchors GetAnchors();
    // H − (S.y + S.height), read anew on every call.
    float GetUpOffset() const;
    // S.y, read anew on every call.
    float GetDownOffset() const;

    // The API level in an operating-system description: the (up to) three
    // characters after its first "-", read as a decimal integer with blanks
    // around it allowed ("Android OS 10 / API-29 (...)" gives 29). Empty when
    // there is no "-" or those characters are not such a number.
    static std::optional<int> ReadApiLevel(std::string_view _operatingSystem);

private:
    Anchors anchors{glm::vec2(0.0f), glm::vec2(0.0f)};  // all zero: not computed yet
};

}  // namespace Tamber::Notch
