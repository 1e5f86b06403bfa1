/*
 * Keeps a vertex array and two buffers for each mesh, found by the mesh's address. Bind compares
 * the id and version it stored with the mesh's own and has Upload rebuild the buffers when either
 * differs. It also stamps the entry with the frame counter, which EndFrame reads to free stale
 * entries before advancing it. Binding, sweeping and destruction all make GL calls, so the GL
 * context must be current for them.
 */
#include "app/render/MeshCache.h"

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace App {

namespace {

// One interleaved vertex, in the layout that the attribute pointers in Upload describe through
// offsetof; a changed field needs its pointer call changed too.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); }

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    // An entry whose mesh was never valid has no GL objects. The names are not zeroed, so the
    // entry must be dropped after this.
    if (!entry.vao) return;
    Gl::DeleteVertexArrays(1, &entry.vao);
    Gl::DeleteBuffers(1, &entry.vertexBuffer);
    Gl::DeleteBuffers(1, &entry.indexBuffer);
}

const MeshCache::Entry* MeshCache::Bind(const Engine::Mesh& mesh) {
    // Tested before the map is touched, so an empty mesh makes no entry and an older one of its
    // own is left to age out.
    if (mesh.Indices().empty()) return nullptr;
    Entry& entry = entries[&mesh];  // ids start at 1, so a new entry never matches
    entry.lastUsed = frame;
    if (entry.id != mesh.Id() || entry.version != mesh.Version()) {
        // Stored before the validity check, so an invalid mesh is not examined again until it
        // changes.
        entry.id = mesh.Id();
        entry.version = mesh.Version();
        entry.drawable = mesh.IsValid();
        if (entry.drawable) {
            Upload(mesh, entry);
        } else {
            // Once per change of the mesh, not every frame.
            Engine::Log::Debug("Renderer: mesh '" + mesh.name +
                               "' has attributes or indices out of step with its positions; not drawn");
        }
    }
    if (!entry.drawable) return nullptr;
    Gl::BindVertexArray(entry.vao);
    return &entry;
}

void MeshCache::Upload(const Engine::Mesh& mesh, Entry& entry) {
    const auto& positions = mesh.Positions();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        // Indexing by i relies on Bind having checked IsValid: an attribute that is present must
        // have a value for each position.
        const glm::vec3 n = mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i];
        const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0) : mesh.Uvs()[i];
        const glm::vec4 c = mesh.Colors().empty() ? glm::vec4(1) : mesh.Colors()[i];
        v = {{positions[i].x, positions[i].y, positions[i].z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    // The names are made once; a later upload replaces the storage behind them.
    if (!entry.vao) {
        Gl::GenVertexArrays(1, &entry.vao);
        Gl::GenBuffers(1, &entry.vertexBuffer);
        Gl::GenBuffers(1, &entry.indexBuffer);
    }
    Gl::BindVertexArray(entry.vao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first; afterwards binding the
    // array alone brings the indices along.
    Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                   mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    Gl::EnableVertexAttribArray(POSITION);
    Gl::VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    Gl::EnableVertexAttribArray(NORMAL);
    Gl::VertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    Gl::EnableVertexAttribArray(UV);
    Gl::VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    Gl::EnableVertexAttribArray(COLOR);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    Gl::VertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
    entry.id = mesh.Id();
    entry.version = mesh.Version();
    ++uploads;
}

void MeshCache::EndFrame(std::uint64_t framesToKeep) {
    for (auto it = entries.begin(); it != entries.end();) {
        // lastUsed is never ahead of frame, so the unsigned difference cannot wrap. With 600 to
        // keep, a mesh last bound in frame 100 is freed at the end of frame 701.
        if (frame - it->second.lastUsed > framesToKeep) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

}  // namespace App
