#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

Texture::Texture(std::string textureName, int pixelWidth, int pixelHeight, std::string sourcePath)
    : name(std::move(textureName)),
      width(std::max(1, pixelWidth)),
      height(std::max(1, pixelHeight)),
      source(std::move(sourcePath)) {}

Texture Texture::FromPixels(std::string textureName, int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba) {
    Texture texture(std::move(textureName), 1, 1);
    texture.SetPixels(pixelWidth, pixelHeight, std::move(rgba));
    return texture;
}

bool Texture::SetPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba) {
    if (pixelWidth < 1 || pixelHeight < 1) return false;
    const auto expected = static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4u;
    if (rgba.size() != expected) return false;
    width = pixelWidth;
    height = pixelHeight;
    pixels = std::move(rgba);
    stamp.Touch();
    return true;
}

}  // namespace Engine
