// The mesh generators. Surfaces of revolution (lathe, sphere, cylinder, cone)
// share one builder: rings of vertices about the Y axis joined by strips.
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Mesh.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct Ring {
    glm::vec2 point;   // (radius, height)
    glm::vec2 normal;  // (radial, vertical), unit
    float v = 0.0f;
};

struct Strip {
    std::size_t from, to;  // ring indices, in profile order
};

class Builder {
public:
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    Mesh Finish(std::string name) {
        Mesh mesh(std::move(name));
        mesh.SetPositions(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUvs(std::move(uvs));
        mesh.SetIndices(std::move(indices));
        return mesh;
    }

private:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

// The angle of column j of `segments`; the last column lands exactly on the first,
// so the seam's two copies of each vertex are bit-identical.
glm::vec2 Around(int j, int segments) {
    if (j == 0 || j == segments) return {1.0f, 0.0f};
    const float angle = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    return {std::cos(angle), std::sin(angle)};
}

void Revolve(const std::vector<Ring>& rings, const std::vector<Strip>& strips, int segments, Builder& out) {
    std::vector<std::uint32_t> first(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const Ring& ring = rings[k];
        for (int j = 0; j <= segments; ++j) {
            const glm::vec2 dir = Around(j, segments);
            const std::uint32_t index = out.Vertex({ring.point.x * dir.x, ring.point.y, ring.point.x * dir.y},
                                                   {ring.normal.x * dir.x, ring.normal.y, ring.normal.x * dir.y},
                                                   {static_cast<float>(j) / static_cast<float>(segments), ring.v});
            if (j == 0) first[k] = index;
        }
    }
    constexpr float kOnAxis = 1e-7f;
    for (const Strip& strip : strips) {
        const bool fromOpen = rings[strip.from].point.x > kOnAxis;
        const bool toOpen = rings[strip.to].point.x > kOnAxis;
        for (int j = 0; j < segments; ++j) {
            const auto u = static_cast<std::uint32_t>(j);
            const std::uint32_t a = first[strip.from] + u, b = a + 1;
            const std::uint32_t c = first[strip.to] + u, d = c + 1;
            // A ring on the axis is a point: its half of the quad has no area.
            if (fromOpen) out.Triangle(a, b, c);
            if (toOpen) out.Triangle(b, d, c);
        }
    }
}

// A flat disc closing the circle at point, its front facing up (+1) or down (-1).
void Cap(const glm::vec2& point, float facing, int segments, Builder& out) {
    const glm::vec3 normal(0.0f, facing, 0.0f);
    const std::uint32_t center = out.Vertex({0.0f, point.y, 0.0f}, normal, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        const glm::vec2 dir = Around(j, segments);
        out.Vertex({point.x * dir.x, point.y, point.x * dir.y}, normal, {0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.y});
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(j);
        if (facing > 0.0f) {
            out.Triangle(center, a, a + 1);
        } else {
            out.Triangle(center, a + 1, a);
        }
    }
}

}  // namespace

Mesh Mesh::Box(const glm::vec3& size) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    struct Face {
        glm::vec3 normal, up;
    };
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
    };
    Builder out;
    for (const Face& face : kFaces) {
        // Right as a viewer outside the face sees it, in the left-handed frame.
        const glm::vec3 right = glm::cross(face.normal, face.up);
        const glm::vec3 c = face.normal * half;
        const glm::vec3 r = right * half;
        const glm::vec3 u = face.up * half;
        const glm::vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::uint32_t i[4];
        for (int k = 0; k < 4; ++k) i[k] = out.Vertex(corners[k], face.normal, kUv[k]);
        if (glm::dot(FaceNormal(corners[0], corners[1], corners[2]), face.normal) >= 0.0f) {
            out.Triangle(i[0], i[1], i[2]);
            out.Triangle(i[0], i[2], i[3]);
        } else {
            out.Triangle(i[0], i[2], i[1]);
            out.Triangle(i[0], i[3], i[2]);
        }
    }
    return out.Finish("Box");
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<Ring> profile;
    std::vector<Strip> strips;
    for (int i = 0; i <= rings; ++i) {
        // From the bottom pole up, so the outside is on the profile's right.
        const float angle = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float s = (i == 0 || i == rings) ? 0.0f : std::sin(angle);
        const float c = i == 0 ? 1.0f : i == rings ? -1.0f : std::cos(angle);
        const glm::vec2 normal(s, -c);
        profile.push_back({normal * std::abs(radius), normal, static_cast<float>(i) / static_cast<float>(rings)});
        if (i > 0) strips.push_back({static_cast<std::size_t>(i - 1), static_cast<std::size_t>(i)});
    }
    Builder out;
    Revolve(profile, strips, segments, out);
    return out.Finish("Sphere");
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    const float r = std::abs(radius), h = std::abs(height) * 0.5f;
    const glm::vec2 profile[] = {{r, -h}, {r, h}};
    Mesh mesh = Lathe(profile, {.segments = segments, .capStart = true, .capEnd = true});
    mesh.name = "Cylinder";
    return mesh;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    const float r = std::abs(radius), h = std::abs(height) * 0.5f;
    const glm::vec2 profile[] = {{r, -h}, {0.0f, h}};
    Mesh mesh = Lathe(profile, {.segments = segments, .capStart = true});
    mesh.name = "Cone";
    return mesh;
}

Mesh Mesh::Lathe(std::span<const glm::vec2> profile, const LatheSettings& settings) {
    std::vector<glm::vec2> points;
    for (glm::vec2 p : profile) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        p.x = std::max(p.x, 0.0f);
        if (points.empty() || glm::distance(points.back(), p) > 1e-6f) points.push_back(p);
    }
    if (points.size() < 2) return Mesh("Lathe");
    const int segments = std::max(3, settings.segments);

    const std::size_t last = points.size() - 1;
    std::vector<glm::vec2> edgeNormals;  // one per profile segment
    std::vector<float> along{0.0f};      // length of the profile up to each point
    for (std::size_t i = 0; i < last; ++i) {
        const glm::vec2 t = glm::normalize(points[i + 1] - points[i]);
        edgeNormals.emplace_back(t.y, -t.x);
        along.push_back(along.back() + glm::distance(points[i], points[i + 1]));
    }
    const float total = along.back();
    const float crease = std::cos(glm::radians(std::clamp(settings.creaseAngle, 0.0f, 180.0f)));

    std::vector<Ring> rings{{points[0], edgeNormals[0], 0.0f}};
    std::vector<Strip> strips;
    for (std::size_t i = 1; i <= last; ++i) {
        const float v = along[i] / total;
        const glm::vec2 before = edgeNormals[i - 1];
        const std::size_t from = rings.size() - 1;
        if (i == last) {
            rings.push_back({points[i], before, v});
            strips.push_back({from, rings.size() - 1});
            break;
        }
        const glm::vec2 after = edgeNormals[i];
        const glm::vec2 sum = before + after;
        if (glm::dot(before, after) < crease || glm::length(sum) < 1e-4f) {
            // A hard edge: the point appears twice, once with each side's normal.
            rings.push_back({points[i], before, v});
            strips.push_back({from, rings.size() - 1});
            rings.push_back({points[i], after, v});
        } else {
            rings.push_back({points[i], glm::normalize(sum), v});
            strips.push_back({from, rings.size() - 1});
        }
    }

    Builder out;
    Revolve(rings, strips, segments, out);
    // The caps close the loop the profile makes with the axis: in from the axis
    // to the first point and back out to it from the last, outside on the right.
    constexpr float kRadius = 1e-6f;
    if (settings.capStart && points[0].x > kRadius) Cap(points[0], -1.0f, segments, out);
    if (settings.capEnd && points[last].x > kRadius) Cap(points[last], 1.0f, segments, out);
    return out.Finish("Lathe");
}

}  // namespace Engine
