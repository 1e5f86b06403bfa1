/*
 * Paints shapes and text into an RGBA8 buffer in memory by working out how much of each pixel they
 * cover. The shape methods reduce to a bounding box and a signed distance function, which Fill
 * evaluates at pixel centres and turns into coverage for Blend. DrawText bypasses Fill and feeds
 * Blend the glyph coverage it gets from Font. Blend drops pixels outside the canvas and mixes the
 * rest over what `pixels` already holds, so the order of calls decides what ends up on top.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/Texture.h"

namespace Engine {

namespace {

// Coverage of a pixel whose centre lies `distance` pixels outside an edge (negative: inside).
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Projects p onto the line through a and b, then clamps to the segment, so past an end the
// distance is to that end point; this is what rounds the ends of strokes. When a equals b, t stays
// 0 instead of dividing by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// Signed distance to a rounded rectangle's edge, negative inside.
float RoundedRectDistance(glm::vec2 p, const Rect& rect, float radius) {
    const glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The abs folds all four corners into one, and q is measured from the centre of that corner's
    // arc. In a 10 x 10 box with radius 2, a point 4 right and 4 up of the centre has q = (1, 1)
    // and distance 1.41 - 2 = -0.59, so it is inside.
    const glm::vec2 q = glm::abs(p - rect.Center()) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Rounds half up; the value is never negative here, so this is lround without its cost per pixel.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Canvas2D::Canvas2D(int pixelWidth, int pixelHeight, const glm::vec4& background)
    : width(std::max(1, pixelWidth)), height(std::max(1, pixelHeight)) {
    // Uses the members, already raised to at least 1, so the buffer holds at least one pixel.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    Clear(background);
}

void Canvas2D::Clear(const glm::vec4& color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, pixels.begin() + static_cast<long>(i));
}

void Canvas2D::Blend(int x, int y, const glm::vec4& color, float coverage) {
    const float srcA = color.a * coverage;
    // Leaving when srcA is zero also keeps outA above zero for the division below.
    if (srcA <= 0.0f || x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u];
    if (p[3] == 255) {
        // Onto an opaque pixel (most of the art): the result stays opaque, no division.
        for (int c = 0; c < 3; ++c) {
            const float dst = static_cast<float>(p[c]) * (1.0f / 255.0f);
            p[c] = ToByte(color[c] * srcA + dst * (1.0f - srcA));
        }
        return;
    }
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    // Half-transparent white over a fully transparent pixel gives outA = 0.5 and colour 1 * 0.5 /
    // 0.5 = 1, so the empty pixel's black does not darken it.
    const float outA = srcA + dstA * (1.0f - srcA);
    for (int c = 0; c < 3; ++c) {
        const float dst = static_cast<float>(p[c]) / 255.0f;
        // Straight alpha: weigh each side by its alpha, then divide the result's back out.
        p[c] = ToByte((color[c] * srcA + dst * dstA * (1.0f - srcA)) / outA);
    }
    p[3] = ToByte(outA);
}

// `distance` takes a pixel centre and returns how many pixels it lies outside the shape, negative
// inside. The box only limits which pixels are tested, so it must enclose the whole shape or the
// shape is cut off.
template <class Distance>
void Canvas2D::Fill(float left, float bottom, float right, float top, const Paint& paint, Distance&& distance) {
    // One pixel of margin takes in the anti-aliased fringe.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(bottom)) - 1);
    // For a box wholly off the canvas the clamped end falls below the start, and the loops do not
    // run.
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(top)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 center(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = Coverage(distance(center));
            if (coverage > 0.0f) Blend(x, y, paint.At(center), coverage);
        }
    }
}

// With radius 0, edges on whole pixels stay crisp: for a left edge at x = 2, pixel 2 has distance
// -0.5 and coverage 1, pixel 1 has 0.5 and 0. A left edge at 2.5 gives pixel 2 half coverage.
void Canvas2D::FillRect(const Rect& rect, const Paint& paint) { FillRoundedRect(rect, 0.0f, paint); }

void Canvas2D::FillRoundedRect(const Rect& rect, float radius, const Paint& paint) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    Fill(rect.x, rect.y, rect.XMax(), rect.YMax(), paint,
         [&](glm::vec2 p) { return RoundedRectDistance(p, rect, radius); });
}

void Canvas2D::StrokeRoundedRect(const Rect& rect, float radius, float lineWidth, const Paint& paint) {
    if (lineWidth <= 0.0f) return;
    const float half = lineWidth * 0.5f;
    // Half the line lies outside the rectangle, so the box grows by that much. The abs makes
    // distance count from the edge both ways, leaving a band `half` wide on each side.
    Fill(rect.x - half, rect.y - half, rect.XMax() + half, rect.YMax() + half, paint,
         [&](glm::vec2 p) { return std::abs(RoundedRectDistance(p, rect, radius)) - half; });
}

void Canvas2D::FillCircle(glm::vec2 center, float radius, const Paint& paint) {
    if (radius <= 0.0f) return;
    Fill(center.x - radius, center.y - radius, center.x + radius, center.y + radius, paint,
         [&](glm::vec2 p) { return glm::distance(p, center) - radius; });
}

void Canvas2D::StrokeCircle(glm::vec2 center, float radius, float lineWidth, const Paint& paint) {
    if (lineWidth <= 0.0f) return;
    const float half = lineWidth * 0.5f;
    // A negative radius counts as its size, and radius 0 leaves a dot as wide as the line.
    const float outer = std::abs(radius) + half;
    Fill(center.x - outer, center.y - outer, center.x + outer, center.y + outer, paint,
         [&](glm::vec2 p) { return std::abs(glm::distance(p, center) - std::abs(radius)) - half; });
}

void Canvas2D::FillPolygon(std::span<const glm::vec2> points, const Paint& paint) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Fill(lo.x, lo.y, hi.x, hi.y, paint, [&](glm::vec2 p) {
        float nearest = INFINITY;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[j], b = points[i];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Flips for each edge crossed by a ray going right from p. Comparing both ends with
            // the same > counts a vertex at p's height consistently and skips horizontal edges, so
            // b.y - a.y is never zero here.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

void Canvas2D::DrawLine(glm::vec2 from, glm::vec2 to, float lineWidth, const Paint& paint) {
    const glm::vec2 points[] = {from, to};
    StrokePolyline(points, lineWidth, paint);
}

void Canvas2D::StrokePolyline(std::span<const glm::vec2> points, float lineWidth, const Paint& paint, bool closed) {
    if (points.empty() || lineWidth <= 0.0f) return;
    const float half = lineWidth * 0.5f;
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The union of the segments' round-ended bands, so joins never double up where segments overlap.
    Fill(lo.x - half, lo.y - half, hi.x + half, hi.y + half, paint, [&](glm::vec2 p) {
        // Starting from the first point lets a single point draw a round dot; with more points it
        // changes nothing, as that point lies on the first segment.
        float nearest = glm::distance(p, points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            nearest = std::min(nearest, SegmentDistance(p, points[i - 1], points[i]));
        // With two points the closing segment would only retrace the first.
        if (closed && points.size() > 2) nearest = std::min(nearest, SegmentDistance(p, points.back(), points[0]));
        return nearest - half;
    });
}

void Canvas2D::DrawText(std::string_view text, glm::vec2 origin, float size, const Paint& paint, EnFontStyle style) {
    const Font& font = Font::Get(style);
    if (font.IsEstimate() || size <= 0.0f) return;
    const int baseline = static_cast<int>(std::lround(origin.y));
    float pen = origin.x;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Font::DecodeUtf8(text, pos);
        if (previous) pen += font.Kerning(previous, cp, size);
        previous = cp;
        // Splits the pen into a whole pixel and a shift from 0 up to 1 that goes into the glyph's
        // shape. Floor keeps the shift positive left of zero too: -0.25 becomes pixel -1 and shift
        // 0.75.
        const int whole = static_cast<int>(std::floor(pen));
        const Font::GlyphBitmap glyph = font.Rasterize(cp, size, pen - static_cast<float>(whole));
        // With baseline 20 and top -7, row 0 lands on y = 20 + 7 - 1 = 26 and row 6 on y = 20, the
        // pixel row resting on the baseline.
        for (int by = 0; by < glyph.height; ++by) {
            // Bitmap rows run downwards from the glyph's top, `top` below the baseline (negative: above).
            const int y = baseline - (glyph.top + by) - 1;
            for (int bx = 0; bx < glyph.width; ++bx) {
                const unsigned char c = glyph.coverage[static_cast<std::size_t>(by * glyph.width + bx)];
                if (!c) continue;
                const int x = whole + glyph.left + bx;
                const glm::vec2 center(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                Blend(x, y, paint.At(center), static_cast<float>(c) / 255.0f);
            }
        }
        pen += font.Advance(cp, size);
    }
}

void Canvas2D::DrawTextCentered(std::string_view text, const Rect& box, float size, const Paint& paint,
                                EnFontStyle style) {
    const Font& font = Font::Get(style);
    if (font.IsEstimate()) return;
    const float textWidth = font.MeasureWidth(text, size);
    const glm::vec2 center = box.Center();
    // The origin is the baseline, so half the capital height is taken off the centre: around a
    // centre of 20, capitals 14 high stand from 13 to 27, before DrawText rounds the baseline.
    DrawText(text, {center.x - textWidth * 0.5f, center.y - font.CapHeight(size) * 0.5f}, size, paint, style);
}

glm::vec4 Canvas2D::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

Texture Canvas2D::ToTexture(std::string name) const {
    return Texture::FromPixels(std::move(name), width, height, pixels);
}

void Canvas2D::CopyTo(Texture& texture) const { texture.SetPixels(width, height, pixels); }

}  // namespace Engine
