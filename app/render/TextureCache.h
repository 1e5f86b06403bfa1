#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/render/Gl.h"

namespace Engine {
class Texture;
}

namespace App {

// GL textures for the engine's textures, uploaded on first use and again when
// a texture's content changes (its version) or another texture takes its
// address (its id). Pixels kept in the Texture are used; otherwise its Source
// file is read. Textures not drawn for a while are freed.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for texture (uploaded premultiplied), or the white texture
    // for nullptr. A file that cannot be read gives the white texture, with one log line.
    GLuint Get(const Engine::Texture* texture, bool mipmaps = true);
    GLuint White() const { return white; }

    // Once per frame: frees textures unused for framesToKeep frames.
    void EndFrame(std::uint64_t framesToKeep = 600);
    std::size_t Uploads() const { return uploads; }
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        GLuint handle = 0;
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        bool failed = false;
    };
    bool Upload(const Engine::Texture& texture, bool mipmaps, Entry& entry);

    std::unordered_map<const Engine::Texture*, Entry> entries;
    GLuint white = 0;
    std::uint64_t frame = 0;
    std::size_t uploads = 0;
};

}  // namespace App
