#include "content/audio/SoundCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/SoundBank.h"
#include "content/audio/SoundMaker.h"
#include "engine/core/Checksum.h"
#include "engine/core/Log.h"
#include "framework/audio/AudioManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace Sounds = Fireworks::Content::Sounds;
using Sounds::Clip;
using Tamber::Audio::AudioManager;

bool SameBytes(const Clip& a, const Clip& b) {
    if (!a || !b) return false;
    return a->Format() == b->Format() && a->Channels() == b->Channels() && a->Frequency() == b->Frequency() &&
           a->Samples() == b->Samples() && a->Name() == b->Name() && std::ranges::equal(a->Data16(), b->Data16()) &&
           std::ranges::equal(a->Data(), b->Data());
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The all-at-once bank, as the audio manager answers for each recipe, in Recipes() order; made once.
class SoundCacheTest : public TestSupport::SceneFixture {
protected:
    const std::vector<Clip>& WholeBank() {
        static const std::vector<Clip> clips = [this] {
            auto& object = Create("Whole");
            object.SetActive(false);
            auto& manager = object.AddComponent<AudioManager>();
            Sounds::Install(Sounds::MakeSoundBank(), manager);
            std::vector<Clip> out;
            for (const Sounds::Recipe& recipe : Sounds::Recipes())
                out.push_back(recipe.slot == Sounds::EnSlot::DEFAULT ? manager.GetClipDefault(recipe.key)
                                                                     : manager.GetClip(recipe.key));
            return out;
        }();
        return clips;
    }
    const std::vector<std::uint8_t>& Good() {
        static const std::vector<std::uint8_t> bytes = Sounds::EncodeCache(WholeBank());
        return bytes;
    }

    // A start on `dir`: the maker's threads take the cache or make the bank (and keep it).
    struct Start {
        explicit Start(const std::string& dir) {
            maker.UseCache(dir);
            maker.MakeInBackground(2);
            bank = maker.Bank();
            maker.Join();
        }
        Sounds::SoundMaker maker;
        std::vector<Clip> bank;
    };

    void ExpectWholeBank(const std::vector<Clip>& clips) {
        ASSERT_EQ(clips.size(), WholeBank().size());
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_TRUE(SameBytes(clips[i], WholeBank()[i])) << Sounds::Recipes()[i].key;
    }
    // Whether the folder's cache is a whole one of this code.
    static bool CacheIsWhole(const std::string& dir) {
        std::string why;
        return Sounds::ReadCache(dir, &why).has_value();
    }
};

TEST_F(SoundCacheTest, RoundTripGivesTheSynthesisedBankByteForByte) {
    std::string why;
    const std::optional<std::vector<Clip>> decoded = Sounds::DecodeCache(Good(), &why);
    ASSERT_TRUE(decoded) << why;
    ExpectWholeBank(*decoded);
    EXPECT_EQ(Sounds::EncodeCache(*decoded), Good());
    // A bank with a clip missing is not a bank to keep.
    std::vector<Clip> holed = WholeBank();
    holed[3] = nullptr;
    EXPECT_TRUE(Sounds::EncodeCache(holed).empty());
}

// The first start makes the bank and keeps it; the second makes nothing and plays the same clips.
TEST_F(SoundCacheTest, SecondStartTakesTheCacheAndSynthesisesNothing) {
    TestSupport::TempDir dir;
    {
        Engine::ScopedLogCapture log;
        Start first(dir.Path());
        EXPECT_EQ(first.maker.Synthesised(), Sounds::Recipes().size());
        EXPECT_EQ(log.Count("Sounds:"), 1u);  // "no cache taken (none yet)"
        ExpectWholeBank(first.bank);
    }
    ASSERT_TRUE(CacheIsWhole(dir.Path()));
    EXPECT_FALSE(std::filesystem::exists(Sounds::CacheTempPath(dir.Path())));

    Engine::ScopedLogCapture log;
    Start second(dir.Path());
    EXPECT_EQ(second.maker.Synthesised(), 0u);
    EXPECT_TRUE(second.maker.Done());
    EXPECT_TRUE(log.Lines().empty());
    ExpectWholeBank(second.bank);
}

// Each damage is refused (one line, saying why), the bank made as without a cache and the cache
// rewritten whole.
TEST_F(SoundCacheTest, DamagedCachesAreRefusedAndRemade) {
    const std::vector<std::uint8_t>& good = Good();
    // Changes bytes and then seals them with a fitting checksum, so that a check behind the
    // checksum is what must catch them.
    const auto resealed = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        const std::uint64_t sum = Engine::Checksum64(bytes.data(), bytes.size() - 8);
        for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
        return bytes;
    };
    const auto flipped = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] ^= 0x10;
        return bytes;
    };
    const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    const std::size_t versionAt = 4 + 4 + 4;  // magic, format, version's length
    const std::size_t countAt = versionAt + Sounds::SoundVersion().size();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a sound cache"},
        {"cut in the magic", cut(3), "not a sound cache"},
        {"cut in the version", cut(versionAt + 2), "cut short"},
        {"cut in the clip list", cut(countAt + 40), "checksum"},
        {"cut in the samples", cut(good.size() / 2), "checksum"},
        {"cut in the checksum", cut(good.size() - 1), "checksum"},
        {"a byte flipped in the samples", flipped(good.size() / 3), "checksum"},
        {"a byte flipped in the checksum", flipped(good.size() - 2), "checksum"},
        {"wrong magic", resealed([](auto& b) { b[0] = 'X'; }), "not a sound cache"},
        {"other format", resealed([](auto& b) { b[4] = 7; }), "format 7"},
        {"other sound code", Sounds::EncodeCache(WholeBank(), std::string(Sounds::SoundVersion().size(), '0')), "other sound code"},
        {"one clip fewer", resealed([&](auto& b) { --b[countAt]; }), "clips, not"},
        {"another first clip", resealed([&](auto& b) { b[countAt + 8] ^= 0x20; }), "', not '"},
        {"bytes after the clips", resealed([](auto& b) { b.insert(b.end() - 8, 2, 0); }), "left over"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Sounds::DecodeCache(c.bytes, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;

        TestSupport::TempDir dir;
        WriteBytes(Sounds::CacheFilePath(dir.Path()), c.bytes);
        Engine::ScopedLogCapture log;
        Start start(dir.Path());
        EXPECT_EQ(start.maker.Synthesised(), Sounds::Recipes().size()) << c.what;
        EXPECT_EQ(log.Count("Sounds:"), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_EQ(ReadBytes(Sounds::CacheFilePath(dir.Path())), good) << c.what;
    }
}

// A write cut short leaves its temporary file, never the cache: the next start ignores it,
// whether or not a whole cache stands beside it, and a new write replaces it.
TEST_F(SoundCacheTest, LeftoverTemporaryFileIsIgnored) {
    TestSupport::TempDir beside, alone;
    const std::vector<std::uint8_t>& good = Good();
    WriteBytes(Sounds::CacheFilePath(beside.Path()), good);
    WriteBytes(Sounds::CacheTempPath(beside.Path()), {good.begin(), good.begin() + 1000});
    EXPECT_EQ(Start(beside.Path()).maker.Synthesised(), 0u);

    // Even a whole bank under the temporary name is not taken: only a renamed file is known whole.
    WriteBytes(Sounds::CacheTempPath(alone.Path()), good);
    EXPECT_EQ(Start(alone.Path()).maker.Synthesised(), Sounds::Recipes().size());
    EXPECT_FALSE(std::filesystem::exists(Sounds::CacheTempPath(alone.Path())));
    EXPECT_TRUE(CacheIsWhole(alone.Path()));
}

// A folder the cache cannot be written to: the game plays its made bank and says so once.
TEST_F(SoundCacheTest, UnwritableFolderKeepsNoCacheButPlays) {
    TestSupport::TempDir dir;
    const std::string missing = dir.File("gone");
    Engine::ScopedLogCapture log;
    Start start(missing);
    ExpectWholeBank(start.bank);
    EXPECT_EQ(log.Count("not kept"), 1u);
}

}  // namespace
