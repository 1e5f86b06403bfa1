#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Rect.h"

namespace Engine {
class GameObject;
class Image;
class Scene;
class Text;
class Texture;
}  // namespace Engine

namespace App {

class GlyphAtlas;

// A corner of a UI quad: screen pixels (origin bottom-left), texture
// coordinates, and the colour premultiplied by its alpha.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint8_t color[4];
};

// A run of quads drawn with one texture and one clip.
struct UiBatch {
    const Engine::Texture* texture = nullptr;  // never nullptr: untextured quads use the glyph atlas
    std::optional<Engine::Rect> clip;          // screen pixels; none: unclipped
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// Turns the scene's canvases into triangles, on the CPU: every live Image and
// Text in draw order (canvases by sort order, then depth first, later
// siblings on top), coloured with their DrawColor, rotated and scaled as
// their transforms are, clipped by the RectMasks above them (and on their own
// object). Neighbouring quads that share a texture and a clip join one batch.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(GlyphAtlas& glyphs) : atlas(glyphs) {}

    void Build(Engine::Scene& scene);
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiBatch>& Batches() const { return batches; }

private:
    void Visit(const Engine::GameObject& object, std::optional<Engine::Rect> clip);
    void AddImage(const Engine::Image& image, const std::optional<Engine::Rect>& clip);
    void AddText(const Engine::Text& text, const std::optional<Engine::Rect>& clip);
    // Corners in screen pixels: lower-left, lower-right, upper-right, upper-left.
    void AddQuad(const Engine::Texture* texture, const std::optional<Engine::Rect>& clip, const glm::vec2 (&corners)[4],
                 const Engine::Rect& uv, const glm::vec4& color);

    GlyphAtlas& atlas;
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
};

}  // namespace App
