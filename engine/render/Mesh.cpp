/*
 * Edits triangle geometry held as parallel vertex lists and an index list that is cut into
 * sub-mesh ranges. The setters replace one list without comparing it with the others, so lengths
 * may disagree while a mesh is being built; IsValid tells whether they match again. A successful
 * edit ends in Changed(), which touches the stamp behind Version(). The bounds follow the
 * positions alone: rebuilt by SetPositions, grown by Append, reset by Clear.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace Engine {

void Mesh::SetPositions(std::vector<glm::vec3> values) {
    positions = std::move(values);
    // Starts from a fresh box, so replaced positions no longer count towards it.
    bounds = {};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    Changed();
}

void Mesh::SetUvs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    Changed();
}

void Mesh::SetColors(std::vector<glm::vec4> values) {
    colors = std::move(values);
    Changed();
}

void Mesh::SetIndices(std::vector<std::uint32_t> values) {
    indices = std::move(values);
    // Old ranges refer to the old list, so any split is dropped: six new indices give the single
    // range {0, 6}, none give no range.
    subMeshes.clear();
    if (!indices.empty()) subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    Changed();
}

bool Mesh::SetSubMeshes(std::vector<SubMesh> ranges) {
    for (const SubMesh& range : ranges) {
        if (range.indexCount % 3 != 0) return false;
        // Widened before adding: in 32 bits, a start of 4294967295 plus a count of 3 would wrap to
        // 2 and pass.
        if (static_cast<std::size_t>(range.indexStart) + range.indexCount > indices.size()) return false;
    }
    subMeshes = std::move(ranges);
    Changed();
    return true;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    bounds = {};
    Changed();
}

glm::vec3 Mesh::FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 back = glm::cross(b - a, c - a);
    // For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1), so the front's normal is
    // (0,0,-1).
    const float length = glm::length(back);
    return length > 0.0f ? -back / length : glm::vec3(0.0f);
}

void Mesh::RecalculateNormals() {
    // Works from the current positions and indices, so both must be set first. Vertices duplicated
    // at one place are summed separately, which keeps hard edges hard.
    std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weighs each face by its area.
        const glm::vec3 weighted = -glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        sums[a] += weighted;
        sums[b] += weighted;
        sums[c] += weighted;
    }
    for (glm::vec3& n : sums) {
        const float length = glm::length(n);
        // A vertex in no usable triangle, or whose faces cancel out, has a zero sum; it gets the
        // up normal instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(sums));
}

void Mesh::Append(const Mesh& part, const glm::mat4& transform, bool asNewSubMesh) {
    const std::size_t base = positions.size();
    const std::size_t added = part.positions.size();
    // Keep every attribute list either empty or in step with the positions.
    const auto fill = [&](auto& list, const auto& partList, auto fallback) {
        if (list.empty() && partList.empty()) return false;
        // Pads the list to the old vertex count before anything is added. With 4 bare vertices and
        // a part of 3 that has normals, 4 up normals go in here and the loop below brings the list
        // to 7.
        list.resize(base, fallback);
        return true;
    };
    const bool hasNormals = fill(normals, part.normals, glm::vec3(0.0f, 1.0f, 0.0f));
    const bool hasUvs = fill(uvs, part.uvs, glm::vec2(0.0f));
    const bool hasColors = fill(colors, part.colors, glm::vec4(1.0f));

    // The inverse transpose keeps normals perpendicular to their faces under non-uniform scaling;
    // the results are no longer unit length, hence the division below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < added; ++i) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(part.positions[i], 1.0f));
        positions.push_back(p);
        bounds.Encapsulate(p);
        if (hasNormals) {
            const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
            const float length = glm::length(n);
            normals.push_back(length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
        }
        if (hasUvs) uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
        if (hasColors) colors.push_back(i < part.colors.size() ? part.colors[i] : glm::vec4(1.0f));
    }

    // A mirroring transform turns every face around; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto start = static_cast<std::uint32_t>(indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // The part's indices count from its own first vertex, so with 4 vertices already here its
        // index 2 becomes 6.
        const auto a = static_cast<std::uint32_t>(base + part.indices[i]);
        const auto b = static_cast<std::uint32_t>(base + part.indices[i + 1]);
        const auto c = static_cast<std::uint32_t>(base + part.indices[i + 2]);
        indices.insert(indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
    const auto count = static_cast<std::uint32_t>(indices.size()) - start;
    // The last range can only grow if it ends where the new indices begin: {0, 6} with 3 more
    // becomes {0, 9}. Otherwise a new range is needed even when none was asked for.
    const bool extendsLast = !subMeshes.empty() && subMeshes.back().indexStart + subMeshes.back().indexCount == start;
    if (asNewSubMesh || !extendsLast) {
        // A requested sub-mesh is added even when empty, so that later ones keep their expected
        // material slot.
        if (asNewSubMesh || count > 0) subMeshes.push_back({start, count});
    } else {
        subMeshes.back().indexCount += count;
    }
    Changed();
}

bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
        (!colors.empty() && colors.size() != n) || indices.size() % 3 != 0)
        return false;
    for (std::uint32_t index : indices)
        if (index >= n) return false;
    return true;
}

}  // namespace Engine
