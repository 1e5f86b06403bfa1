/*
 * Turns pixels read from the framebuffer into a PNG file. The picture is encoded completely in
 * memory before the file is opened, so a failed encoding leaves an existing file as it was.
 */
#include "app/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/ForeignCodeBegin.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/core/ForeignCodeEnd.h"

namespace App {

namespace {

// stb hands over the encoded bytes through this callback; context is the string that WritePng
// passes in.
void Append(void* context, void* data, int size) {
    if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Every byte or a failure: a short write (a full disk, /dev/full) must not pass for a picture.
bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int code = fd < 0 ? errno : 0;
    // A write may take only part of the bytes, so done marks where the next one goes on. An
    // interrupted call is repeated, and a write of 0 bytes counts as a full disk, which keeps the
    // loop from spinning.
    for (size_t done = 0; code == 0 && done < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            code = put == 0 ? ENOSPC : errno;
        else
            done += static_cast<size_t>(put);
    }
    // Some write errors show up only at close; an earlier error keeps its place in the message.
    if (fd >= 0 && close(fd) != 0 && code == 0) code = errno;
    if (code != 0 && error) *error = "cannot write " + path + ": " + std::strerror(code);
    return code == 0;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    // Negative sizes count as 0, and the product is formed in size_t rather than int. A 540 x 960
    // picture needs 2,073,600 bytes.
    const std::size_t expected =
        static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0) * 4u;
    if (expected == 0 || rgba.size() != expected) {
        if (error) *error = "no picture to write";
        return false;
    }
    // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
    std::vector<std::uint8_t> opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // GL's first row is the bottom one, PNG's is the top one.
    stbi_flip_vertically_on_write(1);
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, opaque.data(), width * 4) || png.empty()) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return WriteFile(path, png, error);
}

}  // namespace App
