#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

std::vector<std::uint8_t> Checker() { return {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9}; }

TEST(TexturePixels, ACopyWithASourceIsLetGoAndMadeAgainUnchanged) {
    int made = 0;
    Engine::Texture texture = Engine::Texture::FromPixels("checker", 2, 2, Checker());
    const std::uint64_t version = texture.Version();

    texture.ReleasePixels();  // no source: kept
    EXPECT_FALSE(texture.PixelsReleased());
    EXPECT_EQ(texture.Pixels(), Checker());

    texture.SetPixelSource([&made] {
        ++made;
        return Checker();
    });
    texture.ReleasePixels();
    EXPECT_TRUE(texture.PixelsReleased());
    EXPECT_TRUE(texture.HasPixels()) << "a texture let go still has pixels to give";
    EXPECT_EQ(texture.Pixels(), Checker());
    EXPECT_EQ(texture.Pixels(), Checker());
    EXPECT_EQ(made, 1) << "made again once, then kept until let go again";
    EXPECT_EQ(texture.Version(), version) << "the same content: what a renderer uploaded stays valid";

    // A copy of a texture that let go makes its pixels from the same source.
    texture.ReleasePixels();
    const Engine::Texture copy = texture;
    EXPECT_EQ(copy.Pixels(), Checker());
}

TEST(TexturePixels, NewContentForgetsTheSource) {
    int made = 0;
    Engine::Texture texture = Engine::Texture::FromPixels("checker", 2, 2, Checker());
    texture.SetPixelSource([&made] {
        ++made;
        return Checker();
    });
    texture.ReleasePixels();
    // Drawing in place starts from the pixels made again, and the source no longer describes them.
    texture.EditPixels()[0] = 7;
    EXPECT_EQ(made, 1);
    texture.ReleasePixels();
    EXPECT_FALSE(texture.PixelsReleased());
    EXPECT_EQ(texture.Pixels()[0], 7);

    texture.SetPixelSource(Checker);
    ASSERT_TRUE(texture.SetPixels(1, 1, {1, 2, 3, 4}));
    texture.ReleasePixels();
    EXPECT_FALSE(texture.PixelsReleased());
    EXPECT_EQ(texture.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(TexturePixels, ASourceThatMakesTheWrongSizeLeavesNoPixelsAndSaysSo) {
    const auto previous = Engine::Log::SetSink([](std::string_view) {});
    Engine::Texture texture = Engine::Texture::FromPixels("checker", 2, 2, Checker());
    texture.SetPixelSource([] { return std::vector<std::uint8_t>(3, 0); });
    texture.ReleasePixels();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(texture.Pixels().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'checker'"), std::string::npos);
    EXPECT_FALSE(texture.HasPixels());
    Engine::Log::SetSink(previous);
}

}  // namespace
