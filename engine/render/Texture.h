#pragma once

#include <cstdint>
#include <functional>
#include <span>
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
    // texture is loaded from Source() instead, or carries MipLevels(). A texture whose copy was let go
    // (see ReleasePixels) still has pixels: Pixels() makes them again.
    bool HasPixels() const { return !pixels.empty() || released; }
    const std::vector<std::uint8_t>& Pixels() const;
    // Replaces the pixels and the size. Returns false, changing nothing, unless
    // width and height are at least 1 and rgba holds width * height * 4 bytes.
    // Forgets the pixel source: the new pixels are not what it makes. Drops
    // any mip levels given before.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The pixels to draw into in place, size unchanged (empty without pixels): what a texture that
    // changes often uses instead of a second copy and SetPixels. Counts as a change, so the renderer
    // uploads the texture again the next time it draws it; forgets the pixel source, as SetPixels does.
    std::span<std::uint8_t> EditPixels();

    // What makes these same pixels again (width x height x 4 bytes, as Pixels()). With one, the CPU
    // copy may be let go once the renderer has uploaded it, and is made again when it is next asked
    // for: by Pixels(), or by a renderer that lost its GL context and uploads everything anew.
    void SetPixelSource(std::function<std::vector<std::uint8_t>()> makePixels);
    // A texture whose pixels makePixels makes when first asked for (as SetPixelSource), not before.
    // Sizes below 1 pixel are raised to 1.
    static Texture FromPixelSource(std::string name, int width, int height,
                                   std::function<std::vector<std::uint8_t>()> makePixels);
    // The pixel source now makes other pixels (what it reads from was drawn into): a copy held is let
    // go, and the change counts as one, so the renderer uploads the texture again. Nothing without a source.
    void PixelSourceChanged();
    // The pixels for an upload: a texture with a pixel source hands its copy over (it is let go, as by
    // ReleasePixels, and made again when next asked for); one without hands over a copy of its own.
    std::vector<std::uint8_t> PixelsForUpload() const;
    // Lets go of the CPU copy (pixels, or mip levels) when a source can make it again; otherwise does nothing. The
    // content is unchanged (so is the version): a cache of the texture stays valid.
    void ReleasePixels() const;
    // Whether the CPU copy (pixels, or mip levels) is let go, or not made yet: made again when asked for.
    bool PixelsReleased() const { return released || mipsReleased; }

    // Mip levels made ahead of time, already premultiplied: the renderer uploads
    // them as they are instead of premultiplying Pixels() and building the
    // chain itself. Level 0 sets the size; level i must be MipSide(width, i) x
    // MipSide(height, i) with matching bytes; fewer levels than a full chain is
    // allowed (the renderer stops at the last). Drops the straight pixels.
    // Returns false, changing nothing, for an empty or misshapen chain.
    bool SetMipLevels(std::vector<MipLevel> premultiplied);
    bool HasMipLevels() const { return !mipLevels.empty() || mipsReleased; }
    // The levels; ones let go (see ReleasePixels) are made again by the mip source first.
    const std::vector<MipLevel>& MipLevels() const;
    // What makes these same levels again, as SetPixelSource for pixels: with one, ReleasePixels
    // lets the levels go too. Made levels of another shape are refused with an error line.
    void SetMipSource(std::function<std::vector<MipLevel>()> makeLevels);
    // The levels, handed over as PixelsForUpload hands pixels over: taken where a mip source can make
    // them again (and let go here), a copy otherwise.
    std::vector<MipLevel> MipLevelsForUpload() const;

    // A texture of mip levels that makeLevels makes when they are first asked for (as SetMipSource), not
    // before: art that may never be drawn costs no memory until it is. Sizes below 1 pixel are raised to 1.
    static Texture FromMipSource(std::string name, int width, int height,
                                 std::function<std::vector<MipLevel>()> makeLevels);

    // For the renderer's cache: see ResourceStamp.
    std::uint64_t Id() const { return stamp.Id(); }
    std::uint64_t Version() const { return stamp.Version(); }

private:
    std::string name;
    int width = 1;
    int height = 1;
    std::string source;
    // A cache of what the pixel source makes, when there is one: let go and made again while the
    // texture stays the same, hence mutable.
    mutable std::vector<std::uint8_t> pixels;
    mutable bool released = false;
    std::function<std::vector<std::uint8_t>()> pixelSource;
    mutable std::vector<MipLevel> mipLevels;
    mutable bool mipsReleased = false;
    std::function<std::vector<MipLevel>()> mipSource;
    ResourceStamp stamp;
};

}  // namespace Engine
