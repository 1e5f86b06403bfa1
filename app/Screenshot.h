#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {

// Writes RGBA8 pixels, bottom row first (as GL reads them), to a PNG file,
// fully opaque. False, with the reason in error, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace App
