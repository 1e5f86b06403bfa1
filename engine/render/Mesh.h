#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/ResourceStamp.h"

namespace Engine {

// A range of a mesh's index list drawn with one material slot of its renderer.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// How Mesh::Lathe turns a profile into a surface.
struct LatheSettings {
    int segments = 32;          // around the axis; at least 3
    bool capStart = false;      // close the first profile point's circle with a flat disc facing down (-Y)
    bool capEnd = false;        // close the last point's circle with one facing up (+Y)
    float creaseAngle = 35.0f;  // degrees: a sharper turn of the profile gets a hard edge
};

// Triangles in model space: positions with optional normals, texture
// coordinates and colours (each either empty or one per position), indices in
// threes, and sub-meshes (index ranges) that pick a material slot each.
// Meshes are assets: renderers point at them and they outlive the scenes that show them.
//
// Winding: a triangle's front is the side from which its corners are seen
// counter-clockwise, which Camera's matrices keep counter-clockwise on screen
// (GL's default front). In the left-handed world frame that makes the cross
// product (b - a) x (c - a) point to the back; FaceNormal gives the front's normal.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;

    const std::vector<glm::vec3>& Positions() const { return positions; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec2>& Uvs() const { return uvs; }
    const std::vector<glm::vec4>& Colors() const { return colors; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    // Never empty once there are indices: without SetSubMeshes, one covering them all.
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes; }

    // Each setter counts as a change of content (the renderer uploads again).
    // Positions also recompute the bounds.
    void SetPositions(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUvs(std::vector<glm::vec2> values);
    void SetColors(std::vector<glm::vec4> values);
    // Sets the triangles as one sub-mesh.
    void SetIndices(std::vector<std::uint32_t> values);
    // Splits the index list into ranges; false, changing nothing, when a range
    // runs past the indices or does not hold whole triangles.
    bool SetSubMeshes(std::vector<SubMesh> ranges);
    void Clear();

    // Smooth normals, each the area-weighted mean of the faces around the vertex.
    void RecalculateNormals();
    // Adds another mesh's triangles, moved by transform (normals too), to the
    // last sub-mesh or as a new one. Attributes one side lacks get defaults
    // (up normals, zero uvs, white) so the two stay in step.
    void Append(const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f), bool asNewSubMesh = false);

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // The box around the positions; empty for a mesh without positions.
    const Bounds& GetBounds() const { return bounds; }
    // Attribute lists match the positions, every index names a vertex, indices come in threes.
    bool IsValid() const;

    // The unit normal of the triangle's front (see the class comment); zero for a degenerate one.
    static glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    // Generators. Every generated mesh has normals (pointing outward) and uvs, and no colours.
    // A box centred on the origin with the given edge lengths; each face has its own four vertices.
    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // A sphere centred on the origin; segments around (at least 3), rings from pole to pole (at least 2).
    static Mesh Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    // Upright along +Y, centred on the origin, with both ends closed.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 32);
    // Upright along +Y, centred on the origin, the apex on top and the base closed.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 32);
    // Turns a profile of (radius, height) points about the Y axis. Walk the
    // profile with the surface's outside on your right, radius to the right
    // and height up: bottom to top for an outer wall, top to bottom for an
    // inner one. A tube with a wall thickness is outer wall up, rim across,
    // inner wall down. Negative radii count as 0; repeated points are dropped.
    // u runs once around (the seam's vertices are doubled, so the surface closes
    // without a visible join), v along the profile by length. Fewer than two
    // distinct points give an empty mesh.
    static Mesh Lathe(std::span<const glm::vec2> profile, const LatheSettings& settings = {});

    // For the renderer's cache: see ResourceStamp.
    std::uint64_t Id() const { return stamp.Id(); }
    std::uint64_t Version() const { return stamp.Version(); }

private:
    void Changed() { stamp.Touch(); }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
    ResourceStamp stamp;
};

}  // namespace Engine
