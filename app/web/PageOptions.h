#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace App::Web {

// The desktop's options that make sense in a page address.
struct PageOptions {
    bool autoplay = false;
    std::uint64_t seed = 0x5EED'F1E5ULL;      // the scene's default seed
    std::array<int, 4> safeArea{0, 0, 0, 0};  // left, top, right, bottom, CSS pixels
    // 0: the game follows the clock. N (1 to 60): each drawn frame is N fixed
    // steps of 1/60 s, as the desktop's timed runs, for tests on slow software GL.
    int steps = 0;
};

// Reads "?autoplay&seed=7&steps=4&safe-area=0,44,0,34" (the page's location.search).
// Unknown names and malformed values are ignored, keeping the defaults.
PageOptions ParsePageQuery(std::string_view query);

}  // namespace App::Web
