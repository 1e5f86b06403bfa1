/*
 * These tests follow a texture's mip levels from straight RGBA bytes to a premultiplied chain,
 * then either into an Engine::Texture or through an encoded pack and back. PremultipliedMipChain
 * supplies the input for both later stages, so a fault there shows up in them too. The pack tests
 * encode and decode in memory under a version string, first intact, then with runs of the wrong
 * length, then with damaged bytes. Refusals are checked by their reason as well as by the missing
 * result.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/MipChain.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePack.h"

namespace {

// The call's parentheses keep the list's commas from splitting an EXPECT_EQ argument, which bare
// braces would not do.
std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint8_t> bytes) { return bytes; }

// Each side halves and rounds down but stops at 1, and the chain ends once both are 1: 5x3 gives
// 2x1, then 1x1.
TEST(MipChain, LevelsHalveLikeGlDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 6, {{1, 6}, {1, 3}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width * c.height * 4), 200);
        const std::vector<Engine::MipLevel> chain = Engine::PremultipliedMipChain(c.width, c.height, rgba);
        // ASSERT rather than EXPECT, because the loop below indexes c.sizes by the chain's length.
        ASSERT_EQ(chain.size(), c.sizes.size()) << c.width << "x" << c.height;
        EXPECT_EQ(Engine::MipLevelCount(c.width, c.height), static_cast<int>(c.sizes.size()));
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.sizes[i].first);
            EXPECT_EQ(chain[i].height, c.sizes[i].second);
            EXPECT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(chain[i].width * chain[i].height * 4));
        }
    }
    // A 2x2 image needs 16 bytes; one byte short gives an empty chain, not a partial one.
    EXPECT_TRUE(Engine::PremultipliedMipChain(2, 2, std::vector<std::uint8_t>(15)).empty());
}

TEST(MipChain, PremultipliesThenAveragesSoClearPixelsAddNoColour) {
    // A white opaque pixel beside three clear red ones: premultiplied, the red never shows.
    const std::vector<Engine::MipLevel> square =
        Engine::PremultipliedMipChain(2, 2, Pixels({255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}));
    ASSERT_EQ(square.size(), 2u);
    // Level 0 is premultiplied as well, so the clear red pixels are already all zero here.
    EXPECT_EQ(square[0].rgba, Pixels({255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 255 / 4 = 63.75 rounds to 64, in alpha as in colour.
    EXPECT_EQ(square[1].rgba, Pixels({64, 64, 64, 64}));
    // Half alpha rounds to nearest, as the renderer's own premultiplying does.
    EXPECT_EQ(Engine::PremultipliedMipChain(1, 1, Pixels({255, 100, 1, 128}))[0].rgba, Pixels({128, 50, 1, 128}));
    // The odd last column folds into its neighbour: a row of three averages all three.
    const std::vector<Engine::MipLevel> row =
        Engine::PremultipliedMipChain(3, 1, Pixels({30, 0, 0, 255, 60, 0, 0, 255, 90, 0, 0, 255}));
    ASSERT_EQ(row.size(), 2u);
    // (30 + 60 + 90) / 3 = 60; leaving out the odd column would give 45.
    EXPECT_EQ(row[1].rgba, Pixels({60, 0, 0, 255}));
}

TEST(TextureMipLevels, AcceptsOnlyAChainThatFitsAndReplacesThePixels) {
    // Three levels: 4x2, 2x1 and 1x1. The bad chains below each spoil one thing in this one.
    const auto chain = Engine::PremultipliedMipChain(4, 2, std::vector<std::uint8_t>(32, 9));
    // Starts at 1x1 with straight pixels, so the size, version and HasPixels checks all see a
    // change.
    Engine::Texture texture = Engine::Texture::FromPixels("t", 1, 1, {1, 2, 3, 4});
    const std::uint64_t before = texture.Version();
    ASSERT_TRUE(texture.SetMipLevels(chain));
    EXPECT_GT(texture.Version(), before);
    EXPECT_EQ(texture.Width(), 4);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_FALSE(texture.HasPixels());
    EXPECT_TRUE(texture.SetMipLevels({chain[0], chain[1]})) << "a chain cut short is allowed";

    // A second 1x1 level after the chain has already reached 1x1.
    std::vector<Engine::MipLevel> tooMany = chain;
    tooMany.push_back(chain.back());
    // Level 1 of a 4x2 texture must be 2x1, so a width of 3 breaks the halving.
    std::vector<Engine::MipLevel> wrongSize = chain;
    wrongSize[1].width = 3;
    // The 1x1 level is left with 3 of its 4 bytes.
    std::vector<Engine::MipLevel> shortBytes = chain;
    shortBytes[2].rgba.pop_back();
    // A refused chain must leave the texture as it was, with its old pixels and no levels. The
    // empty chain counts as refused too.
    for (const auto& bad : {std::vector<Engine::MipLevel>{}, tooMany, wrongSize, shortBytes}) {
        Engine::Texture other = Engine::Texture::FromPixels("u", 1, 1, {1, 2, 3, 4});
        EXPECT_FALSE(other.SetMipLevels(bad));
        EXPECT_TRUE(other.HasPixels());
        EXPECT_FALSE(other.HasMipLevels());
    }
    ASSERT_TRUE(texture.SetPixels(1, 1, {5, 6, 7, 8}));
    EXPECT_FALSE(texture.HasMipLevels()) << "new pixels make the old levels stale";
}

std::vector<Engine::PackedTexture> SomeTextures() {
    // 37x19 is 2812 bytes. The odd sides make rounding matter at several of the six levels, down
    // to 18x9, 9x4, 4x2, 2x1 and 1x1.
    std::vector<std::uint8_t> art(37u * 19u * 4u, 0);
    // Runs longer than one code can hold, literals, and a lone different pixel.
    for (std::size_t i = 0; i < art.size(); ++i)
        if (i > 1200) art[i] = static_cast<std::uint8_t>((i * 7) % 251);
    art[40] = 255;
    // Art has to stay first, since the tests below reach it as textures[0].
    return {{"Art", Engine::PremultipliedMipChain(37, 19, art)},
            {"Dot", Engine::PremultipliedMipChain(1, 1, {10, 20, 30, 40})}};
}

TEST(TexturePack, GivesBackEveryLevelOfEveryTexture) {
    const std::vector<Engine::PackedTexture> textures = SomeTextures();
    std::string why;
    const std::optional<Engine::TexturePack> pack =
        Engine::TexturePack::Decode(Engine::TexturePack::Encode("v1", textures), "v1", &why);
    ASSERT_TRUE(pack) << why;
    EXPECT_EQ(pack->Count(), 2u);
    for (const Engine::PackedTexture& texture : textures) {
        const auto levels = pack->Levels(texture.name);
        ASSERT_TRUE(levels) << texture.name;
        EXPECT_EQ(pack->Size(texture.name), std::pair(texture.levels[0].width, texture.levels[0].height));
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(levels->size(), texture.levels.size());
        for (std::size_t i = 0; i < levels->size(); ++i) {
            EXPECT_EQ((*levels)[i].width, texture.levels[i].width);
            EXPECT_EQ((*levels)[i].height, texture.levels[i].height);
            EXPECT_EQ((*levels)[i].rgba, texture.levels[i].rgba) << texture.name << " level " << i;
        }
    }
    // An unknown name gives an empty optional from both lookups, not an error.
    EXPECT_FALSE(pack->Levels("Missing"));
    EXPECT_FALSE(pack->Size("Missing"));
    const std::vector<std::uint8_t> art = textures[0].levels[0].rgba;
    // The whole pack, with all levels of both textures, must be smaller than Art's raw level 0
    // alone.
    EXPECT_LT(Engine::TexturePack::Encode("v1", textures).size(), art.size()) << "runs are coded short";
}

// An intact pack (its checksum holds) whose runs make too few or too many bytes for a level: that
// texture is not given, and its size is not promised, so art decoded later cannot come out short.
TEST(TexturePack, ATextureWhoseRunsDoNotAddUpHasNoSizeAndNoLevels) {
    // One pixel too few or too many in Art's 1x1 level: its 4 bytes become 0 or 8 while its width
    // and height still say 1x1.
    for (const int extra : {-4, 4}) {
        std::vector<Engine::PackedTexture> textures = SomeTextures();
        std::vector<std::uint8_t>& last = textures[0].levels.back().rgba;
        if (extra < 0) last.resize(last.size() - 4);
        else last.insert(last.end(), 4, 7);
        std::string why;
        const std::optional<Engine::TexturePack> pack =
            Engine::TexturePack::Decode(Engine::TexturePack::Encode("v1", textures), "v1", &why);
        // Decoding still succeeds, because Encode took the checksum over the odd runs; the fault
        // belongs to one texture, and Dot stays usable.
        ASSERT_TRUE(pack) << why;
        EXPECT_FALSE(pack->Size("Art")) << extra;
        EXPECT_FALSE(pack->Levels("Art")) << extra;
        EXPECT_EQ(pack->Size("Dot"), std::pair(1, 1));
    }
}

TEST(TexturePack, RefusesAPackThatIsNotWholeIntactAndOfThisVersion) {
    const std::vector<std::uint8_t> good = Engine::TexturePack::Encode("v1", SomeTextures());
    const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + size); };
    // XOR with a non-zero mask changes the byte whatever its value, so each flip is real damage.
    const auto flip = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] ^= 0x10;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* version;
        // Only a part of the message is matched, so the rest of its wording may change.
        const char* reason;
    };
    // Bytes without a whole header or the right magic are not taken for a pack at all; damage
    // further in is left to the checksum. The last case is an undamaged pack asked for as v2, and
    // its reason names the version the pack carries, v1.
    const Case cases[] = {
        {"empty", {}, "v1", "not a texture pack"},
        {"cut in the header", cut(10), "v1", "not a texture pack"},
        {"cut in the pixels", cut(good.size() / 2), "v1", "checksum"},
        {"last byte missing", cut(good.size() - 1), "v1", "checksum"},
        {"a pixel byte changed", flip(good.size() / 2), "v1", "checksum"},
        {"the checksum changed", flip(good.size() - 3), "v1", "checksum"},
        {"the magic changed", flip(1), "v1", "not a texture pack"},
        {"other art code", good, "v2", "version v1"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Engine::TexturePack::Decode(c.bytes, c.version, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
