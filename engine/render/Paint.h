#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// One colour of a gradient, at offset 0..1 along it.
struct ColorStop {
    float offset = 0.0f;
    glm::vec4 color{1.0f};
};

// What Canvas2D fills a shape with: a flat colour or a gradient, given in the
// canvas's pixel coordinates. Colours are RGBA 0..1 with straight alpha.
class Paint {
public:
    // A flat colour; opaque white by default.
    Paint(const glm::vec4& color = glm::vec4(1.0f)) : stops{{0.0f, color}} {}  // NOLINT: a colour is a paint

    // From `from` (offset 0) to `to` (offset 1); beyond the ends the end colours continue.
    static Paint Linear(glm::vec2 from, glm::vec2 to, std::vector<ColorStop> colorStops);
    static Paint Linear(glm::vec2 from, glm::vec2 to, const glm::vec4& start, const glm::vec4& end);
    // From the centre (offset 0) out to reach pixels away (offset 1) and beyond.
    static Paint Radial(glm::vec2 center, float reach, std::vector<ColorStop> colorStops);
    static Paint Radial(glm::vec2 center, float reach, const glm::vec4& inner, const glm::vec4& outer);

    // The colour at a point. Between stops colours blend with their alpha
    // weighed in, so fading to transparent does not darken.
    glm::vec4 At(glm::vec2 point) const;

private:
    enum class Kind { SOLID, LINEAR, RADIAL };
    glm::vec4 AtOffset(float t) const;

    Kind kind = Kind::SOLID;
    glm::vec2 a{0.0f};  // linear: start; radial: centre
    glm::vec2 b{0.0f};  // linear: end
    float radius = 1.0f;
    std::vector<ColorStop> stops;  // sorted by offset, never empty
};

}  // namespace Engine
