#pragma once

#include <cstdint>
#include <unordered_map>

#include "app/render/Gl.h"

namespace Engine {
class Mesh;
}

namespace App {

// Vertex arrays for the engine's meshes, uploaded on first use and again when
// a mesh changes (its version) or another mesh takes its address (its id).
// Attributes a mesh lacks are filled with defaults (up normals, zero uvs,
// white), so every mesh draws with the same layout. Meshes not drawn for a
// while are freed.
class MeshCache {
public:
    // Attribute locations the shaders use.
    static constexpr GLuint POSITION = 0, NORMAL = 1, UV = 2, COLOR = 3;

    struct Entry {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        std::uint64_t id = 0, version = 0, lastUsed = 0;
        bool drawable = false;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, its vertex array bound; nullptr for a mesh that is empty or not valid.
    const Entry* Bind(const Engine::Mesh& mesh);
    void EndFrame(std::uint64_t framesToKeep = 600);
    std::size_t Uploads() const { return uploads; }

private:
    void Upload(const Engine::Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::unordered_map<const Engine::Mesh*, Entry> entries;
    std::uint64_t frame = 0;
    std::size_t uploads = 0;
};

}  // namespace App
