/*
 * Evaluates solid, linear and radial paints at a point. The factories store the geometry and
 * sorted colour stops; At turns a point into an offset along the gradient, and AtOffset blends the
 * two stops around it. AtOffset relies on the stops being sorted and not empty, which Sorted
 * ensures for the gradients.
 */
#include "engine/render/Paint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

namespace {

std::vector<ColorStop> Sorted(std::vector<ColorStop> stops) {
    if (stops.empty()) stops.push_back({0.0f, glm::vec4(0.0f)});
    // Stable, so two stops at the same offset keep the caller's order and form a sharp colour
    // change in that direction.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColorStop& l, const ColorStop& r) { return l.offset < r.offset; });
    return stops;
}

}  // namespace

Paint Paint::Linear(glm::vec2 from, glm::vec2 to, std::vector<ColorStop> colorStops) {
    Paint paint;
    paint.kind = Kind::LINEAR;
    paint.a = from;
    paint.b = to;
    paint.stops = Sorted(std::move(colorStops));
    return paint;
}

Paint Paint::Linear(glm::vec2 from, glm::vec2 to, const glm::vec4& start, const glm::vec4& end) {
    return Linear(from, to, {{0.0f, start}, {1.0f, end}});
}

Paint Paint::Radial(glm::vec2 center, float reach, std::vector<ColorStop> colorStops) {
    Paint paint;
    paint.kind = Kind::RADIAL;
    paint.a = center;
    paint.radius = std::abs(reach);
    paint.stops = Sorted(std::move(colorStops));
    return paint;
}

Paint Paint::Radial(glm::vec2 center, float reach, const glm::vec4& inner, const glm::vec4& outer) {
    return Radial(center, reach, {{0.0f, inner}, {1.0f, outer}});
}

glm::vec4 Paint::At(glm::vec2 point) const {
    switch (kind) {
        case Kind::SOLID:
            return stops.front().color;
        case Kind::LINEAR: {
            const glm::vec2 axis = b - a;
            const float length2 = glm::dot(axis, axis);
            // Projects the point onto the axis: from (0,0) to (10,0), the point (3,7) gives 30 /
            // 100 = 0.3. Coinciding ends give offset 0.
            return AtOffset(length2 > 0.0f ? glm::dot(point - a, axis) / length2 : 0.0f);
        }
        case Kind::RADIAL:
            return AtOffset(radius > 0.0f ? glm::distance(point, a) / radius : 1.0f);
    }
    return stops.front().color;
}

glm::vec4 Paint::AtOffset(float t) const {
    if (t <= stops.front().offset) return stops.front().color;
    if (t >= stops.back().offset) return stops.back().color;
    // The returns above leave t strictly between the first and last offsets, so the search ends
    // within the list and i - 1 exists.
    std::size_t i = 1;
    while (stops[i].offset < t) ++i;
    const ColorStop& l = stops[i - 1];
    const ColorStop& r = stops[i];
    const float span = r.offset - l.offset;
    const float f = span > 0.0f ? (t - l.offset) / span : 1.0f;
    // Blends premultiplied colours so a transparent stop adds no tint: halfway from opaque red to
    // transparent blue is red at alpha 0.5.
    const glm::vec4 lp(glm::vec3(l.color) * l.color.a, l.color.a);
    const glm::vec4 rp(glm::vec3(r.color) * r.color.a, r.color.a);
    const glm::vec4 mixed = lp + (rp - lp) * f;
    // At zero alpha the division below is impossible, so the straight colours are blended instead.
    if (mixed.a <= 0.0f) return glm::vec4(glm::vec3(l.color) + (glm::vec3(r.color) - glm::vec3(l.color)) * f, 0.0f);
    return {glm::vec3(mixed) / mixed.a, mixed.a};
}

}  // namespace Engine
