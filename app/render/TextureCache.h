#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
// file is read. Once uploaded, pixels that a texture can make again are let go
// on the CPU (see Texture::SetPixelSource). Textures not drawn for a while are freed.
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

    // What UploadAhead did.
    struct Ahead {
        int uploaded = 0;
        std::size_t bytes = 0;  // of level 0
        int waiting = 0;        // of wanted, still not uploaded
    };
    // Uploads textures that are wanted (in the scene) but not drawn yet, in the given order, until
    // byteBudget is spent; the first always goes, so that one larger than the budget is not left
    // behind for ever. Of the textures uploaded ahead and not drawn since, at most residentBudget
    // bytes are held: those are kept while wanted, and one that would not fit waits for its first
    // draw instead (uploaded then, in that frame). A texture once drawn lives by its draws, as any other.
    Ahead UploadAhead(std::span<const Engine::Texture* const> wanted, std::size_t byteBudget,
                      std::size_t residentBudget = SIZE_MAX);

    // Once per frame: frees textures unused for framesToKeep frames, and says how many it freed.
    int EndFrame(std::uint64_t framesToKeep = 600);
    std::size_t Uploads() const { return uploads; }
    // Of those, the first of each texture (not new content of one uploaded before).
    std::size_t FirstUploads() const { return firstUploads; }
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        GLuint handle = 0;
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        bool failed = false;
        bool ahead = false;  // uploaded ahead of use and not drawn since
        int width = 0, height = 0;  // of straight pixels defined before, which new ones of that size replace in place
    };
    GLuint Get(const Engine::Texture* texture, bool mipmaps, bool ahead);
    bool Upload(const Engine::Texture& texture, bool mipmaps, Entry& entry);

    std::unordered_map<const Engine::Texture*, Entry> entries;
    GLuint white = 0;
    std::uint64_t frame = 0;
    std::size_t uploads = 0;
    std::size_t firstUploads = 0;
};

}  // namespace App
