/*
 * Packs glyph bitmaps into a square buffer of coverage bytes, shelf by shelf, and turns that
 * buffer into RGBA pixels whenever the texture asks for them. Get answers from the glyph map or
 * rasterises, places and copies a new glyph; when placing fails it sets a flag, which the next
 * BeginFrame answers with a larger or emptied atlas. Buffer, map, cursor and font generation start
 * over together in Reset, so pointers and uvs from Get must not outlive it.
 */
#include "app/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"

namespace App {

namespace {

constexpr int kPadding = 1;  // clear texels between glyphs, so filtering never picks up a neighbour
constexpr int kWhite = 4;    // the white block in the corner
constexpr int kMaxSize = 4096;

}  // namespace

// The 1 x 1 texture cannot match a size of at least 64, so this first Reset takes the branch that
// installs the pixel source.
GlyphAtlas::GlyphAtlas(int atlasSize) : size(std::clamp(atlasSize, 64, kMaxSize)), texture("Glyph atlas", 1, 1) {
    Reset(size);
}

GlyphAtlas::~GlyphAtlas() = default;

std::vector<std::uint8_t> GlyphAtlas::Pixels() const {
    std::vector<std::uint8_t> rgba(coverage.size() * 4u, 255);
    // The fill already made every channel 255, so only the alpha byte of each texel is written.
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4u + 3u] = coverage[i];
    return rgba;
}

void GlyphAtlas::Reset(int newSize) {
    size = newSize;
    coverage.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x) coverage[static_cast<std::size_t>(y * size + x)] = 255;
    // The same texture while the size stays: the renderer writes the new content into its storage.
    if (texture.Width() == size)
        texture.PixelSourceChanged();
    else
        texture = Engine::Texture::FromPixelSource("Glyph atlas", size, size, [this] { return Pixels(); });
    glyphs.clear();
    // Packing starts at x = 5 on a shelf already 4 high, so the first glyphs stand beside the
    // white block and no later shelf can overlap it.
    cursorX = kWhite + kPadding;
    cursorY = 0;
    shelfHeight = kWhite;
    full = false;
    fontGeneration = Engine::Font::Generation();
}

void GlyphAtlas::BeginFrame() {
    if (full) {
        // Doubles 1024 to 2048, then 4096; at that limit the atlas is only emptied. Reset also
        // records the font generation, so one call covers both reasons.
        Reset(std::min(size * 2, kMaxSize));
    } else if (fontGeneration != Engine::Font::Generation()) {
        Reset(size);
    }
}

glm::vec2 GlyphAtlas::WhiteUv() const {
    // The block's middle, 2 texels from each of its edges, so linear filtering reads only white;
    // at size 1024 this is 2 / 1024.
    const float centre = static_cast<float>(kWhite) * 0.5f / static_cast<float>(size);
    return {centre, centre};
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > size || h + kPadding > size) return false;
    // Opens a new shelf above the tallest glyph of this one: at size 1024 with the cursor at 1000,
    // a glyph 30 wide would need 1031.
    if (cursorX + w + kPadding > size) {
        cursorX = 0;
        cursorY += shelfHeight + kPadding;
        shelfHeight = 0;
    }
    // The cursor may already have moved to the new shelf here; the caller then marks the atlas
    // full, so nothing more is placed until Reset.
    if (cursorY + h + kPadding > size) return false;
    x = cursorX;
    y = cursorY;
    cursorX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

const Glyph* GlyphAtlas::Get(Engine::EnFontStyle style, char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const int styleIndex = style == Engine::EnFontStyle::BOLD ? 1 : 0;
    // The fields cannot overlap: a Unicode codepoint fits the low 21 bits, a size up to 160 takes
    // 8 bits from bit 21, and the style is bit 40.
    const std::uint64_t key = static_cast<std::uint64_t>(codepoint) | (static_cast<std::uint64_t>(pixelSize) << 21) |
                              (static_cast<std::uint64_t>(styleIndex) << 40);
    // Looked up before the test for full, so glyphs already packed keep drawing in a full atlas.
    if (const auto found = glyphs.find(key); found != glyphs.end()) return &found->second;
    if (full) return nullptr;

    // The font rasterises; the atlas only packs.
    const Engine::Font::GlyphBitmap bitmap =
        Engine::Font::Get(style).Rasterize(codepoint, static_cast<float>(pixelSize));
    Glyph glyph;
    glyph.left = bitmap.left;
    glyph.top = -bitmap.top;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    // A glyph without ink takes no room but is still stored below, so it is not rasterised again.
    if (glyph.width > 0 && glyph.height > 0) {
        int ax = 0, ay = 0;
        if (!Place(glyph.width, glyph.height, ax, ay)) {
            full = true;
            return nullptr;
        }
        // Bitmap rows run top down; the atlas keeps its bottom row first, like every texture.
        for (int row = 0; row < glyph.height; ++row) {
            // With ay 20 and height 10, bitmap row 0 lands in atlas row 29 and row 9 in row 20.
            const int y = ay + glyph.height - 1 - row;
            std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row * glyph.width), glyph.width,
                        coverage.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) *
                                                                            static_cast<std::size_t>(size) +
                                                                        static_cast<std::size_t>(ax)));
        }
        texture.PixelSourceChanged();
        const float s = static_cast<float>(size);
        glyph.uv = {static_cast<float>(ax) / s, static_cast<float>(ay) / s, static_cast<float>(glyph.width) / s,
                    static_cast<float>(glyph.height) / s};
    }
    // Elements of an unordered_map stay put when it grows, so this pointer survives later
    // insertions until Reset clears the map.
    return &glyphs.emplace(key, glyph).first->second;
}

}  // namespace App
