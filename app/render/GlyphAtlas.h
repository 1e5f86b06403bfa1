#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace App {

// One rasterised glyph: its bitmap's place in the atlas and where it sits
// relative to the pen on the baseline, in pixels of its raster size, y up.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;  // 0 for a glyph without ink (a space)
    int height = 0;
    Engine::Rect uv;  // in the atlas, 0..1
};

// Glyphs of the engine's fonts rasterised on demand into one texture, white
// with the glyph's coverage as alpha, so text and flat colour draw with the
// same texture and shader as images (a white block serves untextured quads).
// The atlas keeps one coverage byte a texel; its texture is an ordinary engine
// texture whose pixels are made from that coverage when uploaded (and let go
// after), so the CPU holds a quarter of what the RGBA pixels would take. The
// renderer's texture cache uploads it again whenever glyphs were added.
class GlyphAtlas {
public:
    // Raster sizes above this are drawn from this size, scaled.
    static constexpr int MAX_PIXEL_SIZE = 160;

    explicit GlyphAtlas(int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Before a frame's text: starts over (bigger, up to 4096) when the atlas
    // filled up, and when the fonts were configured anew. Glyphs from earlier
    // calls are invalid afterwards.
    void BeginFrame();
    // The glyph at a raster size (clamped to 1..MAX_PIXEL_SIZE), rasterised on
    // first use; nullptr when the font cannot be read or the atlas is full
    // (that glyph comes back next frame).
    const Glyph* Get(Engine::EnFontStyle style, char32_t codepoint, int pixelSize);

    const Engine::Texture& GetTexture() const { return texture; }
    // A texture coordinate inside the white block.
    glm::vec2 WhiteUv() const;
    int Size() const { return size; }

private:
    void Reset(int newSize);
    bool Place(int w, int h, int& x, int& y);

    // White pixels with the coverage as alpha, as the texture gives them.
    std::vector<std::uint8_t> Pixels() const;

    int size;
    std::vector<std::uint8_t> coverage;  // size x size, bottom row first
    Engine::Texture texture;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    unsigned fontGeneration = 0;
    int cursorX = 0, cursorY = 0, shelfHeight = 0;
    bool full = false;
};

}  // namespace App
