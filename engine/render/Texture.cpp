#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

Texture::Texture(std::string textureName, int pixelWidth, int pixelHeight, std::string sourcePath)
    : name(std::move(textureName)),
      width(std::max(1, pixelWidth)),
      height(std::max(1, pixelHeight)),
      source(std::move(sourcePath)) {}

}  // namespace Engine
