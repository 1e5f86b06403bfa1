/*
 * Keeps a ring of the latest frames in one buffer and converts them between RGBA and YUV. Push
 * turns the picture upright and shrinks its colour planes as it stores a frame, and ToArgb
 * reverses the colour step for one stored frame. Both rely on the same slot layout: a full-size Y
 * plane, then U and V at half the width and height. The slot arithmetic uses first and count,
 * which Push moves on.
 */
#include "app/ClipFrames.h"

#include <algorithm>

namespace App {

namespace {

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// Clearing the low bit makes 321 into 320, so the 2x2 colour blocks fit exactly. frameBytes reads
// the members, not the arguments, and needs them declared before it: 320x180 gives 86400 bytes.
ClipFrames::ClipFrames(int _width, int _height, int _capacity)
    : width(std::max(2, _width & ~1)),
      height(std::max(2, _height & ~1)),
      capacity(std::max(1, _capacity)),
      frameBytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u / 2u) {}

const std::uint8_t* ClipFrames::Frame(int i) const {
    // Counts from the oldest slot and wraps: with capacity 4 and first 3, frame 2 is in slot 1.
    return slots.data() + static_cast<std::size_t>((first + i) % capacity) * frameBytes;
}

bool ClipFrames::Push(const std::uint8_t* rgba, int rgbaWidth, int rgbaHeight) {
    if (!rgba || rgbaWidth != width || rgbaHeight != height) return false;
    int slot;
    if (count < capacity) {
        slot = (first + count) % capacity;
        ++count;
        // first leaves 0 only once the ring is full, and by then slots has its full size. After
        // Clear, a slot past count therefore still lies inside the buffer.
        if (slots.size() < static_cast<std::size_t>(count) * frameBytes)
            slots.resize(static_cast<std::size_t>(count) * frameBytes);
    } else {
        slot = first;
        first = (first + 1) % capacity;
    }
    // Taken after the resize above, which may move the buffer.
    std::uint8_t* y = slots.data() + static_cast<std::size_t>(slot) * frameBytes;
    std::uint8_t* u = y + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint8_t* v = u + static_cast<std::size_t>(width / 2) * static_cast<std::size_t>(height / 2);
    const std::size_t stride = static_cast<std::size_t>(width) * 4u;
    // Full-range BT.601 in 8-bit fixed point; chroma from the mean of each 2x2 block.
    for (int row = 0; row < height; row += 2) {
        // The input's last row is the picture's top, so the source is read backwards while row
        // counts down the picture.
        const std::uint8_t* top = rgba + static_cast<std::size_t>(height - 1 - row) * stride;
        const std::uint8_t* bottom = top - stride;
        for (int col = 0; col < width; col += 2) {
            int sumR = 0, sumG = 0, sumB = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t* p = (k < 2 ? top : bottom) + static_cast<std::size_t>(col + (k & 1)) * 4u;
                const int r = p[0], g = p[1], b = p[2];
                // The weights add up to 256, so white stays 255; the 128 rounds to nearest.
                y[static_cast<std::size_t>(row + k / 2) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(col + (k & 1))] = Clamp((77 * r + 150 * g + 29 * b + 128) >> 8);
                sumR += r;
                sumG += g;
                sumB += b;
            }
            const std::size_t at = static_cast<std::size_t>(row / 2) * static_cast<std::size_t>(width / 2) +
                                   static_cast<std::size_t>(col / 2);
            // The sums hold four pixels, hence a shift of 10 and not 8. Pure blue gives 128 + 128
            // = 256, which Clamp brings to 255.
            u[at] = Clamp(((-43 * sumR - 85 * sumG + 128 * sumB + 512) >> 10) + 128);
            v[at] = Clamp(((128 * sumR - 107 * sumG - 21 * sumB + 512) >> 10) + 128);
        }
    }
    return true;
}

void ClipFrames::ToArgb(int i, std::uint32_t* out) const {
    const std::uint8_t* y = Frame(i);
    const std::uint8_t* u = y + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::uint8_t* v = u + static_cast<std::size_t>(width / 2) * static_cast<std::size_t>(height / 2);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::size_t at = static_cast<std::size_t>(row / 2) * static_cast<std::size_t>(width / 2) +
                                   static_cast<std::size_t>(col / 2);
            const int luma =
                y[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
            const int cb = u[at] - 128, cr = v[at] - 128;
            // For grey, cb and cr are 0 and the three channels equal luma. Strong colours can
            // leave 0 to 255, so each is clamped.
            const std::uint32_t r = Clamp(luma + ((359 * cr + 128) >> 8));
            const std::uint32_t g = Clamp(luma - ((88 * cb + 183 * cr + 128) >> 8));
            const std::uint32_t b = Clamp(luma + ((454 * cb + 128) >> 8));
            *out++ = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace App
