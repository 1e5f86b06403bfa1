/*
 * Checks that art sheets read from a built pack equal freshly painted ones, and that painting
 * takes over when the pack cannot be used. The first test decodes the pack file directly and
 * compares it level by level with PaintEveryArtSheet(). The others offer a pack through
 * UseArtPackBytes() or UseArtPack(), then ask PackedArt() for a small test sheet and count how
 * often its painter runs. An accepted pack stays in effect between calls, so a test that installs
 * one has to drop it with ForgetArtPack().
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ArtPack.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/TexturePack.h"

namespace {

// A file that cannot be opened gives an empty vector and no error here, so the decoding has to
// report it.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The pack the build made must be exactly what the painting code paints now.
TEST(ArtPack, TheBuiltPackIsWhatThePaintingCodePaints) {
    std::string why;
    const std::optional<Engine::TexturePack> pack =
        Engine::TexturePack::Decode(ReadFile(FW_ART_PACK), Fireworks::Content::ArtVersion(), &why);
    ASSERT_TRUE(pack) << FW_ART_PACK << ": " << why;
    const std::vector<Engine::PackedTexture> painted = Fireworks::Content::PaintEveryArtSheet();
    ASSERT_GE(painted.size(), 13u) << "every sheet of the scene and both menu sheets";
    // Together with the lookup by name below, equal counts also show up a sheet that is in the
    // pack but no longer painted.
    EXPECT_EQ(pack->Count(), painted.size());
    for (const Engine::PackedTexture& sheet : painted) {
        const auto levels = pack->Levels(sheet.name);
        ASSERT_TRUE(levels) << sheet.name << " is not in the pack";
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(levels->size(), sheet.levels.size()) << sheet.name;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            EXPECT_EQ((*levels)[i].width, sheet.levels[i].width) << sheet.name;
            EXPECT_EQ((*levels)[i].height, sheet.levels[i].height) << sheet.name;
            // Compared inside EXPECT_TRUE so that a failure prints the sheet and level, not the
            // pixel bytes.
            EXPECT_TRUE((*levels)[i].rgba == sheet.levels[i].rgba) << sheet.name << " level " << i << " differs";
        }
    }
}

// Paints the same pixels on each call, so the tests can compare a texture with a second,
// separately painted dot.
Engine::Texture PaintDot() {
    Engine::Canvas2D art(8, 8);
    art.FillCircle({4, 4}, 3, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    return art.ToTexture("Dot");
}

// Asks for the "Dot" sheet and counts the fallback: calls stays 0 as long as the pack supplies it.
struct Painting {
    int calls = 0;
    Engine::Texture Get() {
        return Fireworks::Content::PackedArt("Dot", [this] {
            ++calls;
            return PaintDot();
        });
    }
};

TEST(ArtPack, AGoodPackIsUsedInsteadOfPainting) {
    const Engine::Texture dot = PaintDot();
    const std::vector<std::uint8_t> bytes =
        Engine::TexturePack::Encode(Fireworks::Content::ArtVersion(),
                                    {{"Dot", Engine::PremultipliedMipChain(dot.Width(), dot.Height(), dot.Pixels())}});
    Engine::ScopedLogCapture log;
    ASSERT_TRUE(Fireworks::Content::UseArtPackBytes(bytes, "test"));
    Painting painting;
    const Engine::Texture texture = painting.Get();
    EXPECT_EQ(painting.calls, 0);
    EXPECT_EQ(texture.Name(), "Dot");
    ASSERT_TRUE(texture.HasMipLevels());
    // Stands before the first read of MipLevels(), while nothing has asked for the levels yet.
    EXPECT_TRUE(texture.PixelsReleased()) << "decoded before anything asked for it";
    // An 8 pixel sheet halves to 4, 2 and 1, which makes four levels.
    EXPECT_EQ(texture.MipLevels().size(), 4u);
    EXPECT_EQ(texture.MipLevels()[0].rgba,
              Engine::PremultipliedMipChain(dot.Width(), dot.Height(), dot.Pixels())[0].rgba);
    EXPECT_TRUE(log.Lines().empty());
    painting.Get();
    EXPECT_EQ(painting.calls, 1) << "each sheet is handed out once";
    // Painting a sheet that was already handed out is no fault of the pack, so it logs nothing,
    // unlike a refused pack.
    EXPECT_TRUE(log.Lines().empty());
    Fireworks::Content::ForgetArtPack();
}

TEST(ArtPack, ADamagedMissingOrForeignPackIsRefusedAndTheArtPainted) {
    const Engine::Texture dot = PaintDot();
    const std::vector<Engine::PackedTexture> sheets = {
        {"Dot", Engine::PremultipliedMipChain(dot.Width(), dot.Height(), dot.Pixels())}};
    const std::vector<std::uint8_t> good = Engine::TexturePack::Encode(Fireworks::Content::ArtVersion(), sheets);
    std::vector<std::uint8_t> flipped = good;
    // A single changed bit in the middle must be enough to refuse the whole pack.
    flipped[good.size() / 2] ^= 1;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 9)},
        {"corrupted", flipped},
        {"from other art code", Engine::TexturePack::Encode("another version", sheets)},
        {"not a pack at all", std::vector<std::uint8_t>(64, 'x')},
    };
    // Log capture and painter are new for each case, so the counts of one below belong to that
    // case alone.
    for (const Case& c : cases) {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(Fireworks::Content::UseArtPackBytes(c.bytes, "test")) << c.what;
        Painting painting;
        const Engine::Texture texture = painting.Get();
        EXPECT_EQ(painting.calls, 1) << c.what;
        // A painted texture holds plain pixels, where one from the pack comes with its mip levels.
        EXPECT_TRUE(texture.HasPixels()) << c.what;
        EXPECT_EQ(texture.Pixels(), dot.Pixels()) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Count("painting the art"), 1u) << c.what;
    }
    Engine::ScopedLogCapture log;
    EXPECT_FALSE(Fireworks::Content::UseArtPack(std::string(FW_ART_PACK) + ".nowhere"));
    Painting painting;
    painting.Get();
    EXPECT_EQ(painting.calls, 1);
    EXPECT_EQ(log.Count("no pack"), 1u);
}

}  // namespace
