/*
 * Checks the rules a mesh keeps while it is edited: identity and version for caches, sub-mesh
 * ranges, validity, appending and normals. Most tests start from a box with 24 vertices and 36
 * indices, change it through the setters and look at what the mesh then reports. Some setters take
 * data that does not fit, which IsValid reports afterwards, while SetSubMeshes refuses it at once.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {

float EnclosedVolume(const Engine::Mesh& mesh) {
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    float volume = 0.0f;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        volume -= glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0f;
    return volume;
}

TEST(Mesh, EveryChangeOfContentIsSeenByCaches) {
    Engine::Mesh mesh = Engine::Mesh::Box();
    const auto id = mesh.Id();
    auto version = mesh.Version();
    // Moves the remembered version along, so each check sees only the edit just before it.
    const auto changed = [&] {
        const bool moved = mesh.Version() != version;
        version = mesh.Version();
        return moved;
    };
    // Setting the same positions again still counts as a change.
    mesh.SetPositions(mesh.Positions());
    EXPECT_TRUE(changed());
    mesh.SetColors(std::vector<glm::vec4>(mesh.VertexCount(), glm::vec4(1.0f)));
    EXPECT_TRUE(changed());
    mesh.RecalculateNormals();
    EXPECT_TRUE(changed());
    EXPECT_EQ(mesh.Id(), id);

    // A copy is another resource: a cache keyed by address must not mistake one for the other.
    const Engine::Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id());
}

TEST(Mesh, SubMeshesMustHoldWholeTrianglesWithinTheIndices) {
    Engine::Mesh mesh = Engine::Mesh::Box();
    ASSERT_EQ(mesh.Indices().size(), 36u);
    // The second range would end at index 39 of 36; the one below has 4 indices, which is not a
    // whole number of triangles. Refused calls keep the single range the box came with.
    EXPECT_FALSE(mesh.SetSubMeshes({{0, 30}, {30, 9}}));
    EXPECT_FALSE(mesh.SetSubMeshes({{0, 4}}));
    EXPECT_EQ(mesh.SubMeshes().size(), 1u);
    EXPECT_TRUE(mesh.SetSubMeshes({{0, 30}, {30, 6}}));
    EXPECT_EQ(mesh.SubMeshes().size(), 2u);
}

TEST(Mesh, ValidityCatchesMismatchedAttributesAndStrayIndices) {
    Engine::Mesh mesh = Engine::Mesh::Box();
    EXPECT_TRUE(mesh.IsValid());
    // One entry for 24 vertices is a mismatch, while an empty list, set below, means the attribute
    // is absent and is valid.
    mesh.SetUvs({glm::vec2(0.0f)});
    EXPECT_FALSE(mesh.IsValid());
    mesh.SetUvs({});
    EXPECT_TRUE(mesh.IsValid());
    // The vertices are numbered 0 to 23, so 24 is the first index out of range.
    mesh.SetIndices({0, 1, 24});
    EXPECT_FALSE(mesh.IsValid());
}

TEST(Mesh, AppendMovesThePartAndKeepsItOutwardEvenMirrored) {
    Engine::Mesh combined = Engine::Mesh::Box();
    const Engine::Mesh part = Engine::Mesh::Box({2.0f, 2.0f, 2.0f});
    combined.Append(part, glm::translate(glm::mat4(1.0f), {10.0f, 0.0f, 0.0f}));
    // A mirror turns the faces inside out unless the winding is turned back.
    combined.Append(part, glm::scale(glm::translate(glm::mat4(1.0f), {-10.0f, 0.0f, 0.0f}), {-1.0f, 1.0f, 1.0f}), true);
    ASSERT_TRUE(combined.IsValid());
    EXPECT_EQ(combined.VertexCount(), 72u);
    // The volumes are 1 for the unit box and 8 for each part. A mirrored part with its winding
    // left as it was would count as -8.
    EXPECT_NEAR(EnclosedVolume(combined), 1.0f + 8.0f + 8.0f, 1e-3f);
    EXPECT_NEAR(combined.GetBounds().max.x, 11.0f, 1e-5f);
    EXPECT_NEAR(combined.GetBounds().min.x, -11.0f, 1e-5f);
    ASSERT_EQ(combined.SubMeshes().size(), 2u);
    // The first append joined the existing sub-mesh, making 36 + 36 indices; the second passed
    // true and got one of its own, starting at 72.
    EXPECT_EQ(combined.SubMeshes()[0].indexCount, 72u);
    EXPECT_EQ(combined.SubMeshes()[1].indexStart, 72u);
    for (std::size_t i = 36; i < 72; ++i) {
        const glm::vec3 p = combined.Positions()[i];
        EXPECT_GT(glm::dot(combined.Normals()[i], p - glm::vec3(-10.0f, 0.0f, 0.0f)), 0.0f);
    }
}

TEST(Mesh, AppendFillsAttributesOnlyOneSideHas) {
    Engine::Mesh bare;
    bare.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare.SetIndices({0, 2, 1});
    Engine::Mesh coloured = bare;
    coloured.SetColors(std::vector<glm::vec4>(3, glm::vec4(1, 0, 0, 1)));
    bare.Append(coloured);
    ASSERT_TRUE(bare.IsValid());
    ASSERT_EQ(bare.Colors().size(), 6u);
    // The three vertices that had no colour are filled with white. Normals, which neither side
    // has, stay empty.
    EXPECT_EQ(bare.Colors()[0], glm::vec4(1.0f));
    EXPECT_EQ(bare.Colors()[5], glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(bare.Normals().empty());
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Engine::Mesh mesh;
    // Seen from +Z this runs counter-clockwise, so its front faces +Z.
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetIndices({0, 1, 2});
    // Here the right-handed cross product of the edges from the first corner is (0, 0, -1), and
    // the expected normal is its opposite. FaceNormal must agree, as lighting and the volume
    // checks rely on one rule.
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.Normals()) EXPECT_EQ(n, glm::vec3(0, 0, 1));
    EXPECT_EQ(Engine::Mesh::FaceNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), glm::vec3(0, 0, 1));
}

}  // namespace
