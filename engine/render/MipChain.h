#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// One mip level: its size in pixels and its RGBA8 pixels, rows from the bottom up.
struct MipLevel {
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> rgba;
};

// The size of level `level` of a width x height image, as GL counts it: each
// side halves (rounding down) and stops at 1.
int MipSide(int side, int level);
// How many levels a full chain of a width x height image has (down to 1 x 1).
int MipLevelCount(int width, int height);

// A full mip chain for straight-alpha RGBA8 pixels, premultiplied: level 0 is
// the image premultiplied as the renderer does it, each further level a 2 x 2
// box filter of the one above (a side of 1 or an odd last column or row is
// folded into its neighbour). Returns an empty chain unless rgba holds
// width * height * 4 bytes and both sides are at least 1.
std::vector<MipLevel> PremultipliedMipChain(int width, int height, const std::vector<std::uint8_t>& rgba);

// Premultiplies straight-alpha RGBA8 pixels in place, rounding to nearest.
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);

}  // namespace Engine
