#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle; in screen space the origin is bottom-left, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the low side only, so that touching rects never share a point.
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
