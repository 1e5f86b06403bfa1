#include "app/Screenshot.h"

#include <cerrno>
#include <cstring>

#include "engine/core/ForeignCodeBegin.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/core/ForeignCodeEnd.h"

namespace App {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    const std::size_t expected =
        static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0) * 4u;
    if (expected == 0 || rgba.size() != expected) {
        if (error) *error = "no picture to write";
        return false;
    }
    // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
    std::vector<std::uint8_t> opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    stbi_flip_vertically_on_write(1);
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace App
