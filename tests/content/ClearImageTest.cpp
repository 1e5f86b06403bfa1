// An image that shows only clear pixels costs a blended quad over its whole
// rectangle every frame on a software or phone GPU, and a hit area is often
// just that. Such images must be clear by their colour, which the renderer
// skips, not by their picture.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/content/GameSceneFixture.h"

namespace {

// The largest alpha inside the sprite's rectangle; -1 when its texture keeps no pixels to look at.
int MaxAlpha(const Engine::Sprite& sprite) {
    const Engine::Texture& texture = *sprite.GetTexture();
    const std::vector<std::uint8_t>* rgba = nullptr;
    if (texture.HasMipLevels() && !texture.MipLevels().empty()) {
        rgba = &texture.MipLevels().front().rgba;
    } else if (texture.HasPixels()) {
        rgba = &texture.Pixels();
    }
    if (!rgba || rgba->empty()) return -1;
    const Engine::Rect& rect = sprite.PixelRect();
    const int x0 = std::clamp(static_cast<int>(rect.x), 0, texture.Width());
    const int y0 = std::clamp(static_cast<int>(rect.y), 0, texture.Height());
    const int x1 = std::clamp(static_cast<int>(rect.XMax() + 0.999f), x0, texture.Width());
    const int y1 = std::clamp(static_cast<int>(rect.YMax() + 0.999f), y0, texture.Height());
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            most = std::max<int>(
                most, (*rgba)[(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) +
                               static_cast<std::size_t>(x)) * 4 + 3]);
    return most;
}

class ClearImageTest : public TestSupport::GameSceneFixture {};

TEST_F(ClearImageTest, NoImageOfAnyScreenIsDrawnWithAPictureThatIsClearThroughout) {
    std::vector<std::string> clear;
    int looked = 0;
    for (const Engine::Transform* root : scene->Roots())
        for (const Engine::Image* image : root->GetGameObject().GetComponentsInChildren<Engine::Image>(true)) {
            if (!image->sprite || !image->sprite->GetTexture()) continue;
            if (image->Color().a * image->Tint().a <= 0.0f) continue;
            const int alpha = MaxAlpha(*image->sprite);
            if (alpha < 0) continue;
            ++looked;
            if (alpha == 0) clear.push_back(image->GetGameObject().Name());
        }
    EXPECT_GT(looked, 20) << "the pictures were not found";
    EXPECT_TRUE(clear.empty()) << "drawn, yet clear: " << ::testing::PrintToString(clear);
}

}  // namespace
