#include "app/render/TextureCache.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MipChain.h"
#include "engine/render/Texture.h"

#include "engine/core/ForeignCodeBegin.h"
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include "engine/core/ForeignCodeEnd.h"

namespace App {

namespace {

void Define(GLuint handle, int width, int height, const std::uint8_t* pixels, bool mipmaps) {
    Gl::BindTexture(GL_TEXTURE_2D, handle);
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) Gl::GenerateMipmap(GL_TEXTURE_2D);
}

// Levels made ahead of time go up as they are; GL is told where the chain ends,
// so that a chain cut short still samples as complete.
void DefineLevels(GLuint handle, const std::vector<Engine::MipLevel>& levels, bool mipmaps) {
    Gl::BindTexture(GL_TEXTURE_2D, handle);
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::size_t count = mipmaps ? levels.size() : 1;
    for (std::size_t i = 0; i < count; ++i)
        Gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, levels[i].rgba.data());
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count - 1));
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

}  // namespace

TextureCache::TextureCache() {
    Gl::GenTextures(1, &white);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    Define(white, 1, 1, pixel, false);
}

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries) Gl::DeleteTextures(1, &entry.handle);
    Gl::DeleteTextures(1, &white);
}

GLuint TextureCache::Get(const Engine::Texture* texture, bool mipmaps) { return Get(texture, mipmaps, false); }

GLuint TextureCache::Get(const Engine::Texture* texture, bool mipmaps, bool ahead) {
    if (!texture) return white;
    Entry& entry = entries[texture];
    entry.lastUsed = frame;
    entry.ahead = ahead && (entry.ahead || entry.handle == 0);
    if (entry.handle == 0 || entry.id != texture->Id() || entry.version != texture->Version()) {
        // A file that failed once is not read again every frame.
        const bool retry = !(entry.failed && entry.id == texture->Id() && entry.version == texture->Version());
        const bool first = entry.handle == 0 || entry.id != texture->Id();
        entry.id = texture->Id();
        entry.version = texture->Version();
        if (retry) entry.failed = !Upload(*texture, mipmaps, entry);
        if (retry && !entry.failed && first) ++firstUploads;
    }
    return entry.failed ? white : entry.handle;
}

bool TextureCache::Upload(const Engine::Texture& texture, bool mipmaps, Entry& entry) {
    if (texture.HasMipLevels()) {
        if (entry.handle == 0) Gl::GenTextures(1, &entry.handle);
        DefineLevels(entry.handle, texture.MipLevels(), mipmaps);
        entry.width = entry.height = 0;
        ++uploads;
        texture.ReleasePixels();
        return true;
    }
    std::vector<std::uint8_t> pixels;
    int width = texture.Width(), height = texture.Height();
    if (texture.HasPixels()) {
        // Taken rather than copied where the texture can make them again: no second copy meanwhile.
        pixels = texture.PixelsForUpload();
        if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) return false;
    } else if (!texture.Source().empty()) {
        int channels = 0;
        stbi_set_flip_vertically_on_load(1);  // textures keep their bottom row first
        stbi_uc* loaded = stbi_load(texture.Source().c_str(), &width, &height, &channels, 4);
        if (!loaded) {
            Engine::Log::Debug("Renderer: cannot read texture '" + texture.Name() + "' from '" + texture.Source() +
                               "' (" + stbi_failure_reason() + "); drawing it white");
            return false;
        }
        pixels.assign(loaded, loaded + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
        stbi_image_free(loaded);
    } else {
        // Nothing to show yet: a texture the game fills in later draws white until then.
        return false;
    }
    // Premultiplied pixels filter and mip without dark fringes around transparent edges.
    Engine::PremultiplyAlpha(pixels);
    if (entry.handle != 0 && entry.width == width && entry.height == height) {
        // New content of the same size (the glyph atlas, as glyphs are added) goes into the storage
        // the GL has, instead of the driver making new storage and letting the old go each time.
        Gl::BindTexture(GL_TEXTURE_2D, entry.handle);
        Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        if (mipmaps) Gl::GenerateMipmap(GL_TEXTURE_2D);
    } else {
        if (entry.handle == 0) Gl::GenTextures(1, &entry.handle);
        Define(entry.handle, width, height, pixels.data(), mipmaps);
        entry.width = width;
        entry.height = height;
    }
    ++uploads;
    // The GL has its own copy now; one that can be made again is not kept twice.
    texture.ReleasePixels();
    return true;
}

TextureCache::Ahead TextureCache::UploadAhead(std::span<const Engine::Texture* const> wanted, std::size_t byteBudget,
                                              std::size_t residentBudget) {
    const auto bytesOf = [](const Engine::Texture& texture) {
        return static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()) * 4u;
    };
    Ahead ahead;
    std::size_t held = 0;  // of textures uploaded ahead and still not drawn
    for (const Engine::Texture* texture : wanted) {
        if (!texture) continue;
        const auto found = entries.find(texture);
        if (found == entries.end() || found->second.id != texture->Id() || !found->second.ahead ||
            found->second.failed)
            continue;
        // Still waiting for its first draw: kept while wanted.
        found->second.lastUsed = frame;
        held += bytesOf(*texture);
    }
    for (const Engine::Texture* texture : wanted) {
        if (!texture) continue;
        const auto found = entries.find(texture);
        // Drawn or tried before: Get keeps it up to date from here on.
        if (found != entries.end() && found->second.id == texture->Id()) continue;
        const std::size_t bytes = bytesOf(*texture);
        if (held + bytes > residentBudget) continue;
        if (ahead.uploaded > 0 && ahead.bytes + bytes > byteBudget) {
            ++ahead.waiting;
            continue;
        }
        Get(texture, true, true);
        ++ahead.uploaded;
        ahead.bytes += bytes;
        held += bytes;
    }
    return ahead;
}

int TextureCache::EndFrame(std::uint64_t framesToKeep) {
    int freed = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > framesToKeep) {
            if (it->second.handle) Gl::DeleteTextures(1, &it->second.handle);
            freed += it->second.handle ? 1 : 0;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
    return freed;
}

}  // namespace App
