/*
 * Builds the smaller versions of an RGBA8 image used for minified drawing. PremultipliedMipChain
 * copies the image, premultiplies that copy once, then has Halve derive each level from the one
 * before until both sides are 1. MipSide and MipLevelCount give the matching sizes and count
 * without touching pixels.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace Engine {

// The shift is capped because shifting an int by its full width or more is undefined; 30 already
// takes any positive int down to 1 or 0.
int MipSide(int side, int level) { return std::max(1, side >> std::min(level, 30)); }

int MipLevelCount(int width, int height) {
    int levels = 1;
    // The longer side decides: 5 x 3 goes through 5, 2, 1 and gives 3 levels.
    for (int side = std::max(width, height); side > 1; side >>= 1) ++levels;
    return levels;
}

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 rounds to nearest: colour 150 at alpha 100 gives 15127 / 255 = 59, where
        // plain division would give 58.
        for (std::size_t c = i; c < i + 3; ++c) rgba[c] = static_cast<std::uint8_t>((rgba[c] * a + 127u) / 255u);
    }
}

namespace {

// Averages the source pixels that fall into each target pixel. A target pixel
// covers source columns [2x, 2x+1], widened to 2x+2 when it is the last one of
// an odd row, so that no source pixel is left out (and likewise for rows).
MipLevel Halve(const MipLevel& from) {
    MipLevel to;
    to.width = std::max(1, from.width / 2);
    to.height = std::max(1, from.height / 2);
    to.rgba.resize(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height) * 4u);
    const auto span = [](int target, int targetSide, int sourceSide, int& first, int& last) {
        first = std::min(target * 2, sourceSide - 1);
        // With 5 source columns and 2 targets, target 0 covers columns 0 to 1 and target 1 covers
        // 2 to 4. A source side of 1 gives 0 to 0.
        last = target == targetSide - 1 ? sourceSide - 1 : std::min(first + 1, sourceSide - 1);
    };
    for (int y = 0; y < to.height; ++y) {
        int y0 = 0, y1 = 0;
        span(y, to.height, from.height, y0, y1);
        for (int x = 0; x < to.width; ++x) {
            int x0 = 0, x1 = 0;
            span(x, to.width, from.width, x0, x1);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) {
                    const std::uint8_t* p =
                        &from.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.width) +
                                    static_cast<std::size_t>(sx)) *
                                   4u];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Between 1 and 9 pixels, depending on the edges; half of it is added below to round
            // to nearest.
            const unsigned count = static_cast<unsigned>((y1 - y0 + 1) * (x1 - x0 + 1));
            std::uint8_t* out = &to.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width) +
                                          static_cast<std::size_t>(x)) *
                                         4u];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return to;
}

}  // namespace

std::vector<MipLevel> PremultipliedMipChain(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return {};
    std::vector<MipLevel> chain;
    chain.reserve(static_cast<std::size_t>(MipLevelCount(width, height)));
    chain.push_back({width, height, rgba});
    // Must come before the halving: averaging straight colours would let the hidden colour of
    // transparent pixels bleed into visible ones.
    PremultiplyAlpha(chain.back().rgba);
    while (chain.back().width > 1 || chain.back().height > 1) {
        MipLevel next = Halve(chain.back());
        chain.push_back(std::move(next));
    }
    return chain;
}

}  // namespace Engine
