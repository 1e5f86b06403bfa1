#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"

namespace Engine {

class Texture;

// A picture cut from a texture: a rectangle of its pixels (origin bottom-left).
// Sprites are assets: they outlive the scenes that show them, and images point at them.
class Sprite {
public:
    Sprite() = default;
    // A texture of nullptr makes an empty sprite that draws nothing.
    Sprite(const Texture* texture, Rect pixelRect, std::string name = {});
    // The whole texture.
    explicit Sprite(const Texture& texture, std::string name = {});

    const Texture* GetTexture() const { return texture; }
    const Rect& PixelRect() const { return pixelRect; }
    glm::vec2 Size() const { return {pixelRect.width, pixelRect.height}; }
    // The pixel rectangle as fractions of the texture, for texture coordinates.
    Rect UvRect() const;
    const std::string& Name() const { return name; }

private:
    const Texture* texture = nullptr;
    Rect pixelRect;
    std::string name;
};

}  // namespace Engine
