#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/Paint.h"

namespace Engine {

class Texture;

// An RGBA8 picture drawn in code, so the game can make its icons, buttons and
// panels without image files. Coordinates are pixels with the origin at the
// bottom-left corner and y up; pixel (x, y) covers [x, x + 1] x [y, y + 1].
// Shapes have anti-aliased edges (coverage from the distance to the edge at
// each pixel's centre) and blend over what is there. Pixels hold straight alpha.
class Canvas2D {
public:
    // Sizes below 1 pixel are raised to 1. Starts filled with `background`, transparent by default.
    Canvas2D(int width, int height, const glm::vec4& background = glm::vec4(0.0f));

    int Width() const { return width; }
    int Height() const { return height; }

    // Every pixel set to the colour, nothing blended.
    void Clear(const glm::vec4& color = glm::vec4(0.0f));

    void FillRect(const Rect& rect, const Paint& paint);
    // Corners rounded with the radius, kept within half the shorter side.
    void FillRoundedRect(const Rect& rect, float radius, const Paint& paint);
    // A line of the given width centred on the rounded rectangle's edge.
    void StrokeRoundedRect(const Rect& rect, float radius, float lineWidth, const Paint& paint);
    void FillCircle(glm::vec2 center, float radius, const Paint& paint);
    void StrokeCircle(glm::vec2 center, float radius, float lineWidth, const Paint& paint);
    // Inside by the even-odd rule, so a self-crossing outline leaves holes. Fewer than three points draw nothing.
    void FillPolygon(std::span<const glm::vec2> points, const Paint& paint);
    // A line with round ends.
    void DrawLine(glm::vec2 from, glm::vec2 to, float lineWidth, const Paint& paint);
    // Lines through the points, with round joins; closed joins the last point to the first.
    void StrokePolyline(std::span<const glm::vec2> points, float lineWidth, const Paint& paint, bool closed = false);

    // One line of UTF-8 text in the engine's font; its baseline starts at origin
    // (y rounded to a whole pixel for crisp glyphs) and size is the em size in
    // pixels, as for UI text. Draws nothing while the font file cannot be read.
    void DrawText(std::string_view text, glm::vec2 origin, float size, const Paint& paint,
                  EnFontStyle style = EnFontStyle::NORMAL);
    // The text centred in the box, on the middle of its capital letters.
    void DrawTextCentered(std::string_view text, const Rect& box, float size, const Paint& paint,
                          EnFontStyle style = EnFontStyle::NORMAL);

    // A pixel as RGBA 0..1; transparent black outside the canvas.
    glm::vec4 PixelAt(int x, int y) const;
    // RGBA8, rows from the bottom up: the layout Texture::SetPixels takes.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // A texture holding a copy of the pixels, for sprites to cut from.
    Texture ToTexture(std::string name) const;
    // Replaces the texture's pixels (and size) with these; the renderer uploads them again.
    void CopyTo(Texture& texture) const;

private:
    template <class Distance>
    void Fill(float left, float bottom, float right, float top, const Paint& paint, Distance&& distance);
    void Blend(int x, int y, const glm::vec4& color, float coverage);

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace Engine
