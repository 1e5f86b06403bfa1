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

// An upload takes the copy a source can make again instead of copying it, and keeps it where it cannot;
// a texture drawn from what its source reads makes new pixels and a new version once told of it.
TEST(TexturePixels, AnUploadTakesWhatASourceCanMakeAgain) {
    std::vector<std::uint8_t> drawn = Checker();
    int made = 0;
    Engine::Texture texture = Engine::Texture::FromPixelSource("drawn", 2, 2, [&] {
        ++made;
        return drawn;
    });
    EXPECT_EQ(made, 0) << "nothing made before it is asked for";
    EXPECT_TRUE(texture.PixelsReleased());
    EXPECT_TRUE(texture.HasPixels());
    EXPECT_EQ(texture.PixelsForUpload(), Checker());
    EXPECT_TRUE(texture.PixelsReleased()) << "handed over, not kept beside the upload";
    EXPECT_EQ(made, 1);

    const std::uint64_t version = texture.Version();
    drawn[0] = 42;
    texture.PixelSourceChanged();
    EXPECT_NE(texture.Version(), version);
    EXPECT_EQ(texture.Pixels()[0], 42);
    EXPECT_EQ(texture.PixelsForUpload()[0], 42);

    Engine::Texture kept = Engine::Texture::FromPixels("kept", 2, 2, Checker());
    const std::uint64_t keptVersion = kept.Version();
    kept.PixelSourceChanged();  // no source: nothing to make again
    EXPECT_EQ(kept.Version(), keptVersion);
    EXPECT_EQ(kept.PixelsForUpload(), Checker());
    EXPECT_FALSE(kept.PixelsReleased());
    EXPECT_EQ(kept.Pixels(), Checker()) << "a copy handed over; the only one stays";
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

// Levels made ahead of time are let go and made again the same way, and a source that makes another
// shape leaves none (one error line) instead of levels the renderer would read past.
TEST(TextureMipLevels, AreLetGoWithASourceAndMadeAgainOrRefused) {
    const auto previous = Engine::Log::SetSink([](std::string_view) {});
    const std::vector<Engine::MipLevel> chain = {{2, 2, Checker()}, {1, 1, {1, 2, 3, 4}}};
    Engine::Texture texture("sheet", 2, 2);
    ASSERT_TRUE(texture.SetMipLevels(chain));
    texture.ReleasePixels();  // no source: kept
    EXPECT_EQ(texture.MipLevels().size(), 2u);
    EXPECT_EQ(texture.MipLevelsForUpload().size(), 2u) << "a copy handed over";
    EXPECT_FALSE(texture.PixelsReleased());

    int made = 0;
    texture.SetMipSource([&] {
        ++made;
        return chain;
    });
    const std::uint64_t version = texture.Version();
    texture.ReleasePixels();
    EXPECT_TRUE(texture.HasMipLevels());
    EXPECT_EQ(texture.MipLevels()[1].rgba, chain[1].rgba);
    EXPECT_EQ(texture.MipLevels().size(), 2u);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(texture.Version(), version);
    // Handed over for an upload: taken, let go here, and made again when next asked for.
    EXPECT_EQ(texture.MipLevelsForUpload().size(), 2u);
    EXPECT_TRUE(texture.PixelsReleased());
    EXPECT_EQ(texture.MipLevels()[0].rgba, chain[0].rgba);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(texture.Version(), version);

    texture.SetMipSource([] { return std::vector<Engine::MipLevel>{{1, 1, {0, 0, 0, 0}}}; });
    texture.ReleasePixels();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(texture.MipLevels().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'sheet'"), std::string::npos);
    EXPECT_FALSE(texture.HasMipLevels());

    // New straight pixels forget the levels and their source.
    ASSERT_TRUE(texture.SetMipLevels(chain));
    texture.SetMipSource([&] { return chain; });
    ASSERT_TRUE(texture.SetPixels(2, 2, Checker()));
    texture.ReleasePixels();
    EXPECT_FALSE(texture.HasMipLevels());
    EXPECT_EQ(texture.Pixels(), Checker());
    Engine::Log::SetSink(previous);
}

// Art that may never be drawn: its levels are made on first use, not when the texture is made.
TEST(TextureMipLevels, FromASourceAreMadeOnlyWhenFirstAskedFor) {
    const std::vector<Engine::MipLevel> chain = {{2, 2, Checker()}, {1, 1, {1, 2, 3, 4}}};
    int made = 0;
    const Engine::Texture texture = Engine::Texture::FromMipSource("later", 2, 2, [&] {
        ++made;
        return chain;
    });
    EXPECT_TRUE(texture.HasMipLevels());
    EXPECT_TRUE(texture.PixelsReleased());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(texture.MipLevels()[0].rgba, chain[0].rgba);
    EXPECT_EQ(texture.MipLevels().size(), 2u);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(texture.PixelsReleased());
    texture.ReleasePixels();
    EXPECT_EQ(texture.MipLevels()[1].rgba, chain[1].rgba);
    EXPECT_EQ(made, 2);

    const Engine::Texture without = Engine::Texture::FromMipSource("none", 2, 2, nullptr);
    EXPECT_FALSE(without.HasMipLevels());
    EXPECT_FALSE(without.PixelsReleased());
}

}  // namespace
