/*
 * Ties a pixel rectangle to a texture it only points at, and turns that rectangle into texture
 * coordinates.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/Texture.h"

namespace Engine {

Sprite::Sprite(const Texture* source, Rect pixels, std::string spriteName)
    : texture(source), pixelRect(pixels), name(std::move(spriteName)) {}

Sprite::Sprite(const Texture& source, std::string spriteName)
    : Sprite(&source, Rect{0.0f, 0.0f, static_cast<float>(source.Width()), static_cast<float>(source.Height())},
             std::move(spriteName)) {}

Rect Sprite::UvRect() const {
    if (!texture) return {};
    // Texture keeps both sides at 1 or more, so the divisions are defined: x 32 of 128 gives 0.25.
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    return {pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h};
}

}  // namespace Engine
