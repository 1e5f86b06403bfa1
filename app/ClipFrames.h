#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace App {

// The last few seconds of small frames, oldest dropped first. Frames are kept
// as YUV 4:2:0 (a byte and a half a pixel), which is what a lossy animated
// image is coded in anyway, so the ring costs at most
// capacity x width x height x 1.5 bytes.
class ClipFrames {
public:
    // Width and height are rounded down to even sizes (at least 2).
    ClipFrames(int width, int height, int capacity);

    int Width() const { return width; }
    int Height() const { return height; }
    int Capacity() const { return capacity; }
    int Count() const { return count; }
    std::size_t BytesPerFrame() const { return frameBytes; }

    // Adds a frame of RGBA8 pixels, rows bottom first (as GL reads them), of
    // exactly Width() x Height(); anything else is ignored and returns false.
    bool Push(const std::uint8_t* rgba, int rgbaWidth, int rgbaHeight);
    // Frame i (0 = oldest) as opaque 0xAARRGGBB words, rows top first.
    void ToArgb(int i, std::uint32_t* out) const;
    void Clear() { count = 0; }

private:
    const std::uint8_t* Frame(int i) const;

    int width, height, capacity;
    std::size_t frameBytes;
    int first = 0;  // slot of the oldest frame
    int count = 0;
    std::vector<std::uint8_t> slots;  // grown as frames come, never past capacity
};

}  // namespace App
