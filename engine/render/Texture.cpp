/*
 * Holds an image's CPU copy, as straight pixels or as premultiplied mip levels, and lets it go and
 * remakes it through an optional source function. The flags released and mipsReleased mean that
 * the copy is absent but its source can make it, so neither may be set without that source.
 * Reading a released copy runs the source and checks the result against the texture's size.
 * Changes of content touch the stamp; releasing and remaking do not.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

Texture::Texture(std::string textureName, int pixelWidth, int pixelHeight, std::string sourcePath)
    : name(std::move(textureName)),
      width(std::max(1, pixelWidth)),
      height(std::max(1, pixelHeight)),
      source(std::move(sourcePath)) {}

Texture Texture::FromPixels(std::string textureName, int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba) {
    Texture texture(std::move(textureName), 1, 1);
    texture.SetPixels(pixelWidth, pixelHeight, std::move(rgba));
    return texture;
}

Texture Texture::FromMipSource(std::string textureName, int pixelWidth, int pixelHeight,
                               std::function<std::vector<MipLevel>()> makeLevels) {
    Texture texture(std::move(textureName), pixelWidth, pixelHeight);
    // MipLevels() calls mipSource without testing it, so the flag below may only be set when there
    // is a function.
    if (!makeLevels) return texture;
    texture.mipSource = std::move(makeLevels);
    texture.mipsReleased = true;
    return texture;
}

bool Texture::SetPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba) {
    if (pixelWidth < 1 || pixelHeight < 1) return false;
    // Widened before multiplying, so large sides do not overflow int; 3 x 2 pixels need 24 bytes.
    const auto expected = static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4u;
    if (rgba.size() != expected) return false;
    width = pixelWidth;
    height = pixelHeight;
    pixels = std::move(rgba);
    released = false;
    pixelSource = nullptr;
    // The swap frees the memory, and clearing flag and source together stops the old levels from
    // coming back.
    std::vector<MipLevel>().swap(mipLevels);
    mipsReleased = false;
    mipSource = nullptr;
    stamp.Touch();
    return true;
}

bool Texture::SetMipLevels(std::vector<MipLevel> premultiplied) {
    if (premultiplied.empty()) return false;
    // Copied out now, because the chain is moved away before the function ends.
    const int w = premultiplied.front().width, h = premultiplied.front().height;
    if (w < 1 || h < 1 || premultiplied.size() > static_cast<std::size_t>(MipLevelCount(w, h))) return false;
    // The whole chain is checked before any member changes, which is what lets a refusal leave the
    // texture as it was.
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const MipLevel& level = premultiplied[i];
        const int lw = MipSide(w, static_cast<int>(i)), lh = MipSide(h, static_cast<int>(i));
        if (level.width != lw || level.height != lh ||
            level.rgba.size() != static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh) * 4u)
            return false;
    }
    width = w;
    height = h;
    std::vector<std::uint8_t>().swap(pixels);
    released = false;
    pixelSource = nullptr;
    mipLevels = std::move(premultiplied);
    mipsReleased = false;
    mipSource = nullptr;
    stamp.Touch();
    return true;
}

const std::vector<MipLevel>& Texture::MipLevels() const {
    if (mipsReleased) {
        // Cleared before the outcome is known and not set again on failure: a source that made a
        // bad chain is not run again by the next call.
        mipsReleased = false;
        mipLevels = mipSource();
        bool fits = !mipLevels.empty() && mipLevels.front().width == width && mipLevels.front().height == height &&
                    mipLevels.size() <= static_cast<std::size_t>(MipLevelCount(width, height));
        for (std::size_t i = 0; fits && i < mipLevels.size(); ++i) {
            const int lw = MipSide(width, static_cast<int>(i)), lh = MipSide(height, static_cast<int>(i));
            fits = mipLevels[i].width == lw && mipLevels[i].height == lh &&
                   mipLevels[i].rgba.size() == static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh) * 4u;
        }
        if (!fits) {
            Log::Error("Texture '" + name + "': its mip source made levels of another shape; it has none now");
            mipLevels.clear();
        }
    }
    return mipLevels;
}

std::vector<MipLevel> Texture::MipLevelsForUpload() const {
    MipLevels();
    // Without a source the levels could not be remade, so they are copied. An empty result stays
    // unreleased, or each upload would run the failing source again.
    if (!mipSource || mipLevels.empty()) return mipLevels;
    std::vector<MipLevel> out;
    out.swap(mipLevels);
    mipsReleased = true;
    return out;
}

void Texture::SetMipSource(std::function<std::vector<MipLevel>()> makeLevels) {
    MipLevels();  // levels let go by the old source are made again by it first
    mipSource = std::move(makeLevels);
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (released) {
        released = false;
        pixels = pixelSource();
        // Only the byte count can be checked here; a source that swaps width and height would
        // pass.
        const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
        if (pixels.size() != expected) {
            Log::Error("Texture '" + name + "': its pixel source made " + std::to_string(pixels.size()) +
                       " bytes instead of " + std::to_string(expected) + "; it has no pixels now");
            pixels.clear();
        }
    }
    return pixels;
}

std::span<std::uint8_t> Texture::EditPixels() {
    // Must come before the source is dropped, since a released copy can only be remade by it.
    Pixels();
    pixelSource = nullptr;
    // Counted when the span is handed out, not when it is written to, so call this again for each
    // round of drawing instead of keeping the span.
    stamp.Touch();
    return pixels;
}

void Texture::SetPixelSource(std::function<std::vector<std::uint8_t>()> makePixels) {
    Pixels();  // a copy let go by the old source is made again by it first
    pixelSource = std::move(makePixels);
}

Texture Texture::FromPixelSource(std::string textureName, int pixelWidth, int pixelHeight,
                                 std::function<std::vector<std::uint8_t>()> makePixels) {
    Texture texture(std::move(textureName), pixelWidth, pixelHeight);
    if (!makePixels) return texture;
    texture.pixelSource = std::move(makePixels);
    texture.released = true;
    return texture;
}

void Texture::PixelSourceChanged() {
    if (!pixelSource) return;
    // The copy may already be gone; the version must still grow, because the renderer may hold an
    // upload of the old content.
    std::vector<std::uint8_t>().swap(pixels);
    released = true;
    stamp.Touch();
}

std::vector<std::uint8_t> Texture::PixelsForUpload() const {
    Pixels();
    // As in MipLevelsForUpload(): copy what cannot be remade, and do not mark an empty result as
    // released.
    if (!pixelSource || pixels.empty()) return pixels;
    std::vector<std::uint8_t> out;
    out.swap(pixels);
    released = true;
    return out;
}

void Texture::ReleasePixels() const {
    // Levels and pixels are released independently, so this step does not return early.
    if (mipSource && !mipsReleased && !mipLevels.empty()) {
        std::vector<MipLevel>().swap(mipLevels);
        mipsReleased = true;
    }
    if (!pixelSource || released || pixels.empty()) return;
    // Swapped with an empty vector: clear() would keep the memory.
    std::vector<std::uint8_t>().swap(pixels);
    released = true;
}

}  // namespace Engine
