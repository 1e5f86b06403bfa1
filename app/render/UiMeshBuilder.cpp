/*
 * Walks the object tree under each enabled canvas and rewrites two vectors: vertices, six per quad
 * kept, and batches, which index runs of them. Visit narrows the clip on the way down and hands an
 * object's graphics to AddImage or AddText. Those work out corners in local units, take them to
 * the screen with the object's matrix, and both end in AddQuad, the one place that appends to
 * either vector. The order of AddQuad calls is the draw order, so quads cannot be regrouped to
 * save batches.
 */
#include "app/render/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "app/render/GlyphAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

namespace {

// No clip so far means unbounded, so b is taken whole. Rects that do not meet get size 0, not a
// negative one: x 0 to 10 against 20 to 30 gives x0 = 20, x1 = 10 and width 0, which Visit takes
// as nothing to draw.
std::optional<Engine::Rect> Intersect(const std::optional<Engine::Rect>& a, const Engine::Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clamp comes before the cast, so a colour above 1 gives 255 and does not wrap. Rounds to
// nearest: 0.25 is 63.75 and gives 64.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The object's placement on the screen, brought up to date first.
glm::mat4 ScreenMatrix(const Engine::RectTransform& rect) {
    rect.LocalToScreen(glm::vec2(0.0f));
    return rect.LocalToWorldMatrix();
}

// w is 1 so that the matrix's translation moves the point too.
glm::vec2 Apply(const glm::mat4& m, float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); }

}  // namespace

void UiMeshBuilder::Build(Engine::Scene& scene) {
    vertices.clear();
    batches.clear();
    for (Engine::Canvas* canvas : Engine::Canvas::InDrawOrder(scene)) {
        if (!canvas->IsActiveAndEnabled()) continue;
        // The screen may have changed size since the canvas last laid itself out.
        canvas->RefreshLayout();
        Visit(canvas->GetGameObject(), std::nullopt);
    }
}

void UiMeshBuilder::Visit(const Engine::GameObject& object, std::optional<Engine::Rect> clip) {
    if (!object.ActiveInHierarchy()) return;
    for (const Engine::RectMask* mask : object.GetComponents<Engine::RectMask>())
        if (mask->IsActiveAndEnabled()) clip = Intersect(clip, mask->ClipRect());
    // An empty clip ends the whole branch, since masks further down can only narrow it.
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) return;
    for (const Engine::Graphic* graphic : object.GetComponents<Engine::Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Engine::Image*>(graphic)) {
            AddImage(*image, clip);
        } else if (const auto* text = dynamic_cast<const Engine::Text*>(graphic)) {
            AddText(*text, clip);
        }
    }
    const Engine::Transform& transform = object.GetTransform();
    // Comes after the object's own graphics so that children are drawn over their parent. Each
    // call gets its own copy of clip, so a mask on one child does not reach its siblings.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) Visit(transform.GetChild(i).GetGameObject(), clip);
}

void UiMeshBuilder::AddImage(const Engine::Image& image, const std::optional<Engine::Rect>& clip) {
    const Engine::RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const Engine::Rect area = image.DrawRect();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    const Engine::Texture* texture = &atlas.GetTexture();
    // A uv rect of no size puts all four corners on the same white texel, so an image without a
    // sprite comes out in its plain draw colour and can share a batch with text.
    Engine::Rect uv{atlas.WhiteUv().x, atlas.WhiteUv().y, 0.0f, 0.0f};
    if (image.sprite) {
        // A sprite without a texture is empty on purpose.
        if (!image.sprite->GetTexture()) return;
        texture = image.sprite->GetTexture();
        uv = image.sprite->UvRect();
    }
    const glm::mat4 m = ScreenMatrix(*rect);
    // Each corner is transformed by itself, which keeps rotation; the order must match uvs in
    // AddQuad.
    const glm::vec2 corners[4] = {Apply(m, area.x, area.y), Apply(m, area.XMax(), area.y),
                                  Apply(m, area.XMax(), area.YMax()), Apply(m, area.x, area.YMax())};
    AddQuad(texture, clip, corners, uv, image.DrawColor());
}

void UiMeshBuilder::AddText(const Engine::Text& text, const std::optional<Engine::Rect>& clip) {
    const Engine::RectTransform* rect = text.GetRectTransform();
    if (!rect || text.text.empty() || text.fontSize <= 0.0f) return;
    const Engine::Font& font = text.GetFont();
    if (font.IsEstimate()) return;
    const auto& lines = text.Lines();
    const glm::mat4 m = ScreenMatrix(*rect);
    // The matrix's second column is where one local unit up lands, so its length is the vertical
    // scale even when the text is rotated.
    const float pixelsPerUnit = glm::length(glm::vec2(m[1]));
    const float pixelSize = text.fontSize * pixelsPerUnit;
    if (pixelSize < 0.5f) return;
    // Glyphs are rastered at a whole pixel size and the quads scaled to make up the difference.
    // Font size 20 at scale 1.52 is 30.4 pixels: raster 30, 20 / 30 units per texel, so a glyph 15
    // texels wide covers 10 units, or 15.2 pixels. A size above the maximum is rastered at the
    // maximum and stretched.
    const int raster = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, GlyphAtlas::MAX_PIXEL_SIZE);
    const float unitsPerTexel = text.fontSize / static_cast<float>(raster);
    // Upright text drawn at its raster size lands on whole pixels, which keeps it crisp.
    const bool snap = std::abs(m[0][1]) < 1e-4f && std::abs(m[1][0]) < 1e-4f &&
                      std::abs(pixelSize - static_cast<float>(raster)) < 0.5f;
    const glm::vec4 color = text.DrawColor();
    for (const Engine::TextLine& line : lines) {
        const std::string_view row = std::string_view(text.text).substr(line.begin, line.end - line.begin);
        float pen = line.origin.x;
        char32_t previous = 0;
        // The loop has no step of its own: DecodeUtf8 moves pos on.
        for (std::size_t pos = 0; pos < row.size();) {
            const char32_t cp = Engine::Font::DecodeUtf8(row, pos);
            // previous is 0 at the start of a row, so no kerning carries over from the line
            // before.
            if (previous) pen += font.Kerning(previous, cp, text.fontSize);
            previous = cp;
            const Glyph* glyph = atlas.Get(text.fontStyle, cp, raster);
            // A character with no glyph, or one of no width, adds no quad but still moves the pen
            // below.
            if (glyph && glyph->width > 0) {
                const float x0 = pen + static_cast<float>(glyph->left) * unitsPerTexel;
                const float y1 = line.origin.y + static_cast<float>(glyph->top) * unitsPerTexel;
                const float x1 = x0 + static_cast<float>(glyph->width) * unitsPerTexel;
                const float y0 = y1 - static_cast<float>(glyph->height) * unitsPerTexel;
                glm::vec2 corners[4] = {Apply(m, x0, y0), Apply(m, x1, y0), Apply(m, x1, y1), Apply(m, x0, y1)};
                if (snap) {
                    // One shift, taken from the lower-left corner, moves all four, so the glyph
                    // keeps its size: a corner at x = 10.3 moves the whole quad by -0.3. The pen
                    // is left unrounded, so the shifts do not add up along the row.
                    const glm::vec2 shift = glm::round(corners[0]) - corners[0];
                    for (glm::vec2& corner : corners) corner += shift;
                }
                AddQuad(&atlas.GetTexture(), clip, corners, glyph->uv, color);
            }
            pen += font.Advance(cp, text.fontSize);
        }
    }
}

void UiMeshBuilder::AddQuad(const Engine::Texture* texture, const std::optional<Engine::Rect>& clip,
                            const glm::vec2 (&corners)[4], const Engine::Rect& uv, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    if (clip) {
        // Tests the box around the corners, as a rotated quad may have any of them outermost. A
        // quad partly inside is kept whole, and its batch carries the clip for drawing.
        glm::vec2 lo = corners[0], hi = corners[0];
        for (const glm::vec2& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        if (hi.x <= clip->x || lo.x >= clip->XMax() || hi.y <= clip->y || lo.y >= clip->YMax()) return;
    }
    // Only the last batch can grow: textures A, B, A make three batches. This must run before the
    // vertices are added, because firstVertex is the size of the vector at this point.
    if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip)
        batches.push_back({texture, clip, static_cast<std::uint32_t>(vertices.size()), 0});
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    // Colour (1, 0.5, 0) at alpha 0.5 is stored as 128, 64, 0, 128.
    const UiVertex base{{}, {}, {Byte(color.r * a), Byte(color.g * a), Byte(color.b * a), Byte(a)}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}};
    // Two triangles that share the diagonal from lower-left to upper-right.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        UiVertex v = base;
        v.position = corners[k];
        v.uv = uvs[k];
        vertices.push_back(v);
    }
    batches.back().vertexCount += 6;
}

}  // namespace App
