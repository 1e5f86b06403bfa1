/*
 * Works out where a sprite is drawn within its rectangle and can size the rectangle to the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Rect Image::DrawRect() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return {};
    Engine::Rect area = rect->Rect();
    // The size checks also keep zero out of both divisions by the sprite's height and aspect.
    if (!preserveAspect || !sprite || sprite->Size().x <= 0.0f || sprite->Size().y <= 0.0f) return area;
    const float aspect = sprite->Size().x / sprite->Size().y;
    // The height is the limit here: a square sprite in a 200 by 100 area is drawn 100 wide, moved
    // 50 to the right.
    if (area.width > area.height * aspect) {
        const float w = area.height * aspect;
        area.x += (area.width - w) * 0.5f;
        area.width = w;
    } else {
        const float h = area.width / aspect;
        area.y += (area.height - h) * 0.5f;
        area.height = h;
    }
    return area;
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (rect && sprite) rect->SetSize(sprite->Size());
}

}  // namespace Engine
