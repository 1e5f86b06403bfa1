#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/MipChain.h"
#include "engine/render/ResourceStamp.h"

namespace Engine {

// An image the renderer uploads: a name, its size in pixels and the file it is read from.
// Pixels stay with the renderer; this is what the scene and the game refer to.
// A texture drawn in code keeps its pixels here instead (see SetPixels); the
// renderer uploads those and uploads again after every change.
class Texture {
public:
    Texture() = default;
    // Sizes below 1 pixel are raised to 1.
    Texture(std::string name, int width, int height, std::string source = {});
    // A texture made of the given pixels (see SetPixels); a buffer of the wrong
    // size leaves it without pixels, 1 x 1.
    static Texture FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The image file the renderer loads; empty for a texture the renderer makes itself.
    const std::string& Source() const { return source; }

    // Pixels held on the CPU: RGBA8, straight (not premultiplied) alpha, rows
    // from the bottom up, the same origin as sprite rectangles. Empty when the
    // texture is loaded from Source() instead, or carries MipLevels().
    bool HasPixels() const { return !pixels.empty(); }
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // Replaces the pixels and the size. Returns false, changing nothing, unless
    // width and height are at least 1 and rgba holds width * height * 4 bytes.
    // Drops any mip levels given before.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // Mip levels made ahead of time, already premultiplied: the renderer uploads
    // them as they are instead of premultiplying Pixels() and building the
    // chain itself. Level 0 sets the size; level i must be MipSide(width, i) x
    // MipSide(height, i) with matching bytes; fewer levels than a full chain is
    // allowed (the renderer stops at the last). Drops the straight pixels.
    // Returns false, changing nothing, for an empty or misshapen chain.
    bool SetMipLevels(std::vector<MipLevel> premultiplied);
    bool HasMipLevels() const { return !mipLevels.empty(); }
    const std::vector<MipLevel>& MipLevels() const { return mipLevels; }

    // For the renderer's cache: see ResourceStamp.
    std::uint64_t Id() const { return stamp.Id(); }
    std::uint64_t Version() const { return stamp.Version(); }

private:
    std::string name;
    int width = 1;
    int height = 1;
    std::string source;
    std::vector<std::uint8_t> pixels;
    std::vector<MipLevel> mipLevels;
    ResourceStamp stamp;
};

}  // namespace Engine
