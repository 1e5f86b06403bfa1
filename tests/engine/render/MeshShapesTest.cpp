/*
 * Builds meshes from the shape generators and checks them as solids, not vertex by vertex. Three
 * helpers do the work: one measures the signed volume, one checks that the surface is closed, and
 * one compares normals with faces. They complement each other, since a shape turned inside out is
 * still closed and only its volume or normals show it. The parameterised tests run over a table of
 * basic shapes, and the Lathe tests revolve profiles of (radius, height) points. Expected volumes
 * use the area of the polygon, not of the circle, because the round shapes are built from flat
 * segments.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The cross-section area of an n-sided lathe or cylinder of radius 1.
float PolygonArea(int segments) {
    // Sums one triangle per segment, each with two sides of length 1 and so an area of half the
    // sine of its angle. Eight segments give 4 * sin(45 degrees) = 2.83, against 3.14 for the
    // circle. For another radius, multiply by its square.
    return 0.5f * static_cast<float>(segments) * std::sin(2.0f * kPi / static_cast<float>(segments));
}

// Volume enclosed by the front faces: positive when every face looks outward.
float EnclosedVolume(const Engine::Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, and their signed volumes add up to the
    // enclosed volume of a closed mesh, wherever the origin lies. The sum is subtracted because
    // the front of a triangle is the side opposite to the right-handed cross product of its edges.
    // It is kept in double so that rounding does not build up over many triangles.
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        volume -= glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0f;
    return static_cast<float>(volume);
}

// Welds vertices by exact position and checks that every directed edge is
// matched by exactly one edge the other way: the surface is closed, with no
// seam gap, and every face agrees on which side is outside.
::testing::AssertionResult IsClosedAndConsistent(const Engine::Mesh& mesh) {
    std::map<std::tuple<float, float, float>, std::size_t> welded;
    std::vector<std::size_t> id;
    for (const glm::vec3& p : mesh.Positions())
        id.push_back(welded.try_emplace({p.x, p.y, p.z}, welded.size()).first->second);
    // Counts each edge by direction. Two neighbours wound alike run along their common edge in
    // opposite directions; if one is flipped, both use the same direction and the count becomes 2.
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{id[idx[i + k]], id[idx[i + (k + 1) % 3]]}];
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " used " << count << " times, reversed "
                   << (back == edges.end() ? 0 : back->second) << " times";
    }
    return ::testing::AssertionSuccess();
}

// Normals are unit length and every face's front agrees with its corners' normals.
::testing::AssertionResult NormalsAgreeWithFaces(const Engine::Mesh& mesh) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    // Covers both absent normals and a wrong number of them, and keeps the lookups below within
    // range.
    if (n.size() != p.size()) return ::testing::AssertionFailure() << "normals missing";
    for (std::size_t i = 0; i < n.size(); ++i)
        if (std::abs(glm::length(n[i]) - 1.0f) > 1e-4f)
            return ::testing::AssertionFailure() << "normal " << i << " has length " << glm::length(n[i]);
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 face = Engine::Mesh::FaceNormal(p[idx[i]], p[idx[i + 1]], p[idx[i + 2]]);
        // FaceNormal gives unit length for a proper triangle, so a length under 0.5 marks one
        // without area.
        if (glm::length(face) < 0.5f) return ::testing::AssertionFailure() << "triangle " << i / 3 << " is degenerate";
        // A smooth normal need not equal the face normal; it only has to lie less than 90 degrees
        // from it.
        for (int k = 0; k < 3; ++k)
            if (glm::dot(face, n[idx[i + k]]) <= 0.0f)
                return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces against its normals";
    }
    return ::testing::AssertionSuccess();
}

// One row of the shape table. The mesh is given as a function, so it is built inside the running
// test and not while the table is set up. The name becomes part of the test's name, so it must be
// unique and hold only characters that GoogleTest accepts.
struct ShapeCase {
    std::string name;
    std::function<Engine::Mesh()> make;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 boundsMin, boundsMax;
    float volume;
};

class GeneratedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedShape, HasTheExpectedSizeBoundsAndVolume) {
    const ShapeCase& c = GetParam();
    const Engine::Mesh mesh = c.make();
    // Stops here if the mesh is invalid, as the checks below rely on consistent data and usable
    // indices.
    ASSERT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    EXPECT_EQ(mesh.Uvs().size(), mesh.VertexCount());
    ASSERT_EQ(mesh.SubMeshes().size(), 1u);
    EXPECT_EQ(mesh.SubMeshes()[0].indexCount, mesh.Indices().size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.GetBounds().min[axis], c.boundsMin[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.GetBounds().max[axis], c.boundsMax[axis], 1e-5f) << "axis " << axis;
    }
    // The sign matters: a shape with its faces turned inwards would give the negative volume.
    EXPECT_NEAR(EnclosedVolume(mesh), c.volume, 1e-4f);
}

TEST_P(GeneratedShape, IsClosedWithOutwardNormals) {
    const Engine::Mesh mesh = GetParam().make();
    EXPECT_TRUE(IsClosedAndConsistent(mesh));
    EXPECT_TRUE(NormalsAgreeWithFaces(mesh));
    // Each of these shapes is convex about the origin.
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i)
        ASSERT_GT(glm::dot(mesh.Normals()[i], mesh.Positions()[i]), 0.0f) << "vertex " << i;
}

// A cup with a wall: outer wall up, rim across, inner wall down, inner floor to the axis.
const glm::vec2 kCup[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}, {0.9f, 2.0f}, {0.9f, 0.1f}, {0.0f, 0.1f}};

// The round shapes have 8 segments but 9 vertices per ring, as the seam is doubled for its texture
// coordinates. The sphere thus has 9 * 5 = 45 vertices, and its triangles are 8 at each pole plus
// 16 in each of the two middle strips, 48 in all. The cylinder has 18 vertices in its side and 10
// for each cap. The box has 4 per face, 24 in all. Eight segments put vertices on the x and z
// axes, so the bounds reach the full radius.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedShape,
    ::testing::Values(ShapeCase{"Box",
                                [] {
                                    return Engine::Mesh::Box({1, 2, 3});
                                },
                                24,
                                12,
                                {-0.5f, -1, -1.5f},
                                {0.5f, 1, 1.5f},
                                6},
                      // 8 columns and 5 rings of vertices; the strips at the poles lose their half on the pole.
                      ShapeCase{"Sphere",
                                [] { return Engine::Mesh::Sphere(1.0f, 8, 4); },
                                45,
                                48,
                                {-1, -1, -1},
                                {1, 1, 1},
                                // Two cones and two frusta of an octagon.
                                2.0f * PolygonArea(8) *
                                    ((1.0f - std::sqrt(0.5f)) * 0.5f / 3.0f +
                                     std::sqrt(0.5f) * (0.5f + std::sqrt(0.5f) + 1.0f) / 3.0f)},
                      ShapeCase{"Cylinder",
                                [] { return Engine::Mesh::Cylinder(0.5f, 2.0f, 8); },
                                2 * 9 + 2 * 10,
                                16 + 2 * 8,
                                {-0.5f, -1, -0.5f},
                                {0.5f, 1, 0.5f},
                                PolygonArea(8) * 0.25f * 2.0f},
                      ShapeCase{"Cone",
                                [] { return Engine::Mesh::Cone(1.0f, 3.0f, 8); },
                                2 * 9 + 10,
                                8 + 8,
                                {-1, -1.5f, -1},
                                {1, 1.5f, 1},
                                PolygonArea(8) * 3.0f / 3.0f}),
    [](const auto& shape) { return shape.param.name; });

TEST(Lathe, CupIsClosedAndHoldsExactlyItsWall) {
    const Engine::Mesh cup = Engine::Mesh::Lathe(kCup, {.segments = 12});
    ASSERT_TRUE(cup.IsValid());
    EXPECT_TRUE(IsClosedAndConsistent(cup));
    EXPECT_TRUE(NormalsAgreeWithFaces(cup));
    // The solid is the outer cylinder less the cavity.
    EXPECT_NEAR(EnclosedVolume(cup), PolygonArea(12) * (1.0f * 2.0f - 0.81f * 1.9f), 1e-4f);
    EXPECT_NEAR(cup.GetBounds().max.x, 1.0f, 1e-6f);
    EXPECT_NEAR(cup.GetBounds().max.y, 2.0f, 1e-6f);
    EXPECT_NEAR(cup.GetBounds().min.y, 0.0f, 1e-6f);
}

TEST(Lathe, EveryPartOfTheCupFacesAwayFromItsMaterial) {
    const Engine::Mesh cup = Engine::Mesh::Lathe(kCup, {.segments = 12});
    for (std::size_t i = 0; i < cup.VertexCount(); ++i) {
        const glm::vec3 p = cup.Positions()[i];
        const glm::vec3 n = cup.Normals()[i];
        const glm::vec3 radial(p.x, 0.0f, p.z);
        const float radius = glm::length(radial);
        // The profile has only vertical and horizontal parts, and its corners are hard, so a
        // normal is either exactly level or points straight up or down. The limits below fall
        // between the parts: radius 0.95 between the walls at 0.9 and 1.0, and height 0.05 between
        // the bottom at 0 and the floor at 0.1.
        if (n.y == 0.0f) {
            // Walls: the outer one faces out, the inner one into the cavity.
            ASSERT_TRUE(radius > 0.95f ? glm::dot(n, radial) > 0.0f : glm::dot(n, radial) < 0.0f) << "vertex " << i;
        } else {
            // Rim and inner floor face up, the outer bottom down.
            ASSERT_EQ(n.y > 0.0f, p.y > 0.05f) << "vertex " << i;
        }
    }
}

TEST(Lathe, SeamVerticesMatchExactly) {
    const Engine::Mesh cup = Engine::Mesh::Lathe(kCup, {.segments = 7});
    int seams = 0;
    for (std::size_t i = 0; i < cup.VertexCount(); ++i) {
        // The vertices at u = 0 start the turn. Each needs a twin at u = 1 with the same v, and
        // position and normal are compared exactly, since an angle of a full turn computed in
        // floats can miss the start by a rounding error.
        if (cup.Uvs()[i].x != 0.0f) continue;
        ++seams;
        bool matched = false;
        for (std::size_t j = 0; j < cup.VertexCount() && !matched; ++j)
            matched = cup.Uvs()[j] == glm::vec2(1.0f, cup.Uvs()[i].y) && cup.Positions()[j] == cup.Positions()[i] &&
                      cup.Normals()[j] == cup.Normals()[i];
        EXPECT_TRUE(matched) << "seam vertex " << i << " at v = " << cup.Uvs()[i].y;
    }
    // One per ring: the profile's six points, the four corners doubled for their hard edges.
    EXPECT_EQ(seams, 10);
}

TEST(Lathe, HardEdgesOnlyWhereTheProfileTurnsSharply) {
    const glm::vec2 bend[] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}};    // a right angle
    const glm::vec2 gentle[] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.9f, 2.0f}};  // under 6 degrees
    const auto rings = [](std::span<const glm::vec2> profile, float crease) {
        // With 6 segments a ring has 7 vertices, so the division gives the number of rings. Three
        // profile points make 3 rings, or 4 if the middle one is doubled for a hard edge.
        return Engine::Mesh::Lathe(profile, {.segments = 6, .creaseAngle = crease}).VertexCount() / 7;
    };
    EXPECT_EQ(rings(bend, 35.0f), 4u);
    EXPECT_EQ(rings(bend, 120.0f), 3u);
    EXPECT_EQ(rings(gentle, 35.0f), 3u);
    // The gentle profile turns by about 5.7 degrees, which is smooth at a crease angle of 35 but
    // sharp at 1.
    EXPECT_EQ(rings(gentle, 1.0f), 4u);
}

TEST(Lathe, CapsCloseAnOpenTubeOnTheSameSideAsItsWall) {
    const glm::vec2 tube[] = {{0.5f, 1.0f}, {0.5f, 3.0f}};
    const Engine::Mesh open = Engine::Mesh::Lathe(tube, {.segments = 10});
    // Without caps the edges of both end rings have no partner, which also shows that the check
    // can fail.
    EXPECT_FALSE(IsClosedAndConsistent(open));
    const Engine::Mesh closed = Engine::Mesh::Lathe(tube, {.segments = 10, .capStart = true, .capEnd = true});
    EXPECT_TRUE(IsClosedAndConsistent(closed));
    EXPECT_TRUE(NormalsAgreeWithFaces(closed));
    EXPECT_NEAR(EnclosedVolume(closed), PolygonArea(10) * 0.25f * 2.0f, 1e-4f);

    // Walked downwards the wall faces inwards, and the caps turn with it.
    const glm::vec2 inside[] = {{0.5f, 3.0f}, {0.5f, 1.0f}};
    const Engine::Mesh inverted = Engine::Mesh::Lathe(inside, {.segments = 10, .capStart = true, .capEnd = true});
    // The closed check passes for a solid turned inside out as long as wall and caps agree. The
    // negated volume below is what shows that all of it was turned.
    EXPECT_TRUE(IsClosedAndConsistent(inverted));
    EXPECT_NEAR(EnclosedVolume(inverted), -EnclosedVolume(closed), 1e-4f);
}

TEST(Lathe, DegenerateProfilesGiveAnEmptyOrClampedMesh) {
    // Two equal points span no surface, so the result has no vertices at all.
    const glm::vec2 single[] = {{1.0f, 0.0f}, {1.0f, 0.0f}};
    EXPECT_EQ(Engine::Mesh::Lathe(single).VertexCount(), 0u);
    EXPECT_EQ(Engine::Mesh::Lathe(std::span<const glm::vec2>{}).TriangleCount(), 0u);

    // The line starts at a negative radius and crosses the axis at height 0.5. The checks accept a
    // tip at any height from 0 up, but the part near the axis must not leave triangles without
    // area, which NormalsAgreeWithFaces rejects.
    const glm::vec2 crossing[] = {{-1.0f, 0.0f}, {1.0f, 1.0f}};
    const Engine::Mesh cone = Engine::Mesh::Lathe(crossing, {.segments = 5});
    ASSERT_TRUE(cone.IsValid());
    EXPECT_GE(cone.GetBounds().min.y, 0.0f);
    EXPECT_TRUE(NormalsAgreeWithFaces(cone));
    EXPECT_NEAR(cone.GetBounds().max.x, 1.0f, 1e-6f);
}

}  // namespace
