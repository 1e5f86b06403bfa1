/*
 * Turns a whole bank into one block of bytes and back, and keeps that block as a file in the data
 * folder. The block holds a magic, a format number, the version, the clip count, one header per
 * clip, then the samples of the clips back to back, and last a checksum of what precedes it.
 * EncodeCache and DecodeCache both follow Recipes() order and must change together.
 * SoundMaker::LoadOrMake calls ReadCache first and, when that is refused, WriteCache once the bank
 * is made.
 */
#include "content/audio/SoundCache.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "SoundVersion.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ByteFields.h"
#include "engine/core/Checksum.h"

namespace Fireworks::Content::Sounds {

namespace {

// Samples are copied as raw memory both ways, with no byte swapping.
static_assert(std::endian::native == std::endian::little, "the cache holds samples as the machine does");

constexpr char kMagic[4] = {'F', 'W', 'S', 'B'};
// Raise this when the layout changes; DecodeCache refuses any other number.
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kChecksumBytes = 8;
constexpr const char* kFileName = "sounds.cache";

// Lets a check fail in one return statement; a caller that passes no `why` just loses the reason.
std::optional<std::vector<Clip>> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::string JoinPath(const std::string& dir, const char* name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

std::string_view SoundVersion() { return FW_SOUND_VERSION; }

std::vector<std::uint8_t> EncodeCache(std::span<const Clip> clips, std::string_view version) {
    const std::span<const Recipe> recipes = Recipes();
    // Empty bytes are the sign of failure. They can't be mistaken for a result, since a real
    // encoding has at least the magic.
    if (clips.size() != recipes.size()) return {};
    std::size_t sampleBytes = 0;
    for (const Clip& clip : clips) {
        // Checking each clip before anything is written lets the loops below use the clips without
        // further tests.
        if (!clip || clip->Format() != Engine::EnSampleFormat::INT16) return {};
        sampleBytes += clip->Data16().size_bytes();
    }
    std::vector<std::uint8_t> out;
    // The extra 4096 bytes are room for headers and checksum. It is no limit: with longer names
    // the vector simply grows.
    out.reserve(sampleBytes + 4096);
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    Engine::PutU32(out, kFormat);
    Engine::PutText(out, version);
    Engine::PutU32(out, static_cast<std::uint32_t>(clips.size()));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Engine::PutText(out, recipes[i].key);
        Engine::PutText(out, clips[i]->Name());
        Engine::PutU32(out, static_cast<std::uint32_t>(clips[i]->Channels()));
        Engine::PutU32(out, static_cast<std::uint32_t>(clips[i]->Frequency()));
        // A count of 16-bit values, not bytes: 100 here means 200 bytes in the sample part.
        Engine::PutU32(out, static_cast<std::uint32_t>(clips[i]->Data16().size()));
    }
    for (const Clip& clip : clips) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(clip->Data16().data());
        out.insert(out.end(), raw, raw + clip->Data16().size_bytes());
    }
    // Taken before its own bytes are appended, so it covers exactly what DecodeCache calls the
    // body. It is stored lowest byte first: 0x0102 becomes 02 01 and six zeros.
    const std::uint64_t sum = Engine::Checksum64(out.data(), out.size());
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return out;
}

std::optional<std::vector<Clip>> DecodeCache(std::span<const std::uint8_t> bytes, std::string* why,
                                             std::string_view version) {
    // The minimum of 4 + 8 = 12 bytes also keeps the subtraction below from wrapping round.
    if (bytes.size() < sizeof kMagic + kChecksumBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Refuse(why, "not a sound cache");
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - kChecksumBytes);
    Engine::ByteReader reader{body, sizeof kMagic};
    const std::uint32_t format = reader.U32();
    const std::string_view madeBy = reader.Text();
    // Format and version are compared before the checksum, so a cache from other sound code is
    // turned down with that reason and without hashing its samples.
    if (!reader.ok) return Refuse(why, "cut short");
    if (format != kFormat) return Refuse(why, "format " + std::to_string(format) + ", not " + std::to_string(kFormat));
    if (madeBy != version) return Refuse(why, "made by other sound code (" + std::string(madeBy) + ")");
    std::uint64_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i)
        stored |= static_cast<std::uint64_t>(bytes[body.size() + i]) << (8 * i);
    if (Engine::Checksum64(body.data(), body.size()) != stored) return Refuse(why, "damaged or cut short (checksum)");

    const std::span<const Recipe> recipes = Recipes();
    const std::uint32_t count = reader.U32();
    // A failed read is not judged here: reader.ok stays false, both loops are skipped, and the
    // check after them reports "cut short".
    if (reader.ok && count != recipes.size())
        return Refuse(why, "holds " + std::to_string(count) + " clips, not " + std::to_string(recipes.size()));
    struct Entry {
        // Only a view, so it relies on the caller's bytes until the name is copied into a string
        // for the clip.
        std::string_view name;
        std::uint32_t channels, frequency, samples;
    };
    std::vector<Entry> entries(recipes.size());
    for (std::size_t i = 0; i < recipes.size() && reader.ok; ++i) {
        const std::string_view key = reader.Text();
        entries[i].name = reader.Text();
        entries[i].channels = reader.U32();
        entries[i].frequency = reader.U32();
        entries[i].samples = reader.U32();
        // Clips are handed on by index alone, so a matching count is not enough: with two recipes
        // swapped, each clip would play under the other's key.
        if (reader.ok && key != recipes[i].key)
            return Refuse(why, "clip " + std::to_string(i) + " is '" + std::string(key) + "', not '" +
                                   std::string(recipes[i].key) + "'");
    }
    std::vector<Clip> clips(recipes.size());
    for (std::size_t i = 0; i < recipes.size() && reader.ok; ++i) {
        const Entry& entry = entries[i];
        const std::string_view raw = reader.Bytes(std::size_t{entry.samples} * sizeof(std::int16_t));
        // Must come before the vector below, so that a sample count running past the body ends the
        // loop instead of sizing an allocation.
        if (!reader.ok) break;
        std::vector<std::int16_t> samples(entry.samples);
        // Copied rather than cast, because names of varying length can leave the samples at an odd
        // offset. A clip without samples skips the copy, as its pointers may be null.
        if (!raw.empty()) std::memcpy(samples.data(), raw.data(), raw.size());
        clips[i] = Engine::AudioClip::FromInt16(std::string(entry.name), std::move(samples),
                                                static_cast<int>(entry.channels), static_cast<int>(entry.frequency));
        if (!clips[i]) return Refuse(why, "clip '" + std::string(recipes[i].key) + "' does not make a clip");
    }
    if (!reader.ok) return Refuse(why, "cut short");
    // The sizes in the headers must use up the body exactly.
    if (reader.at != body.size()) return Refuse(why, "bytes left over after the clips");
    return clips;
}

std::string CacheFilePath(const std::string& dataDir) { return JoinPath(dataDir, kFileName); }

std::string CacheTempPath(const std::string& dataDir) { return CacheFilePath(dataDir) + ".part"; }

std::optional<std::vector<Clip>> ReadCache(const std::string& dataDir, std::string* why) {
    std::ifstream file(CacheFilePath(dataDir), std::ios::binary);
    if (!file) return Refuse(why, "none yet");
    // Read at its size in one go: grown a piece at a time, the buffer would briefly need twice that.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which becomes an empty buffer here; the stream check below then
    // refuses it. A file that is really empty passes that check and is refused by DecodeCache.
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0u);
    if (!bytes.empty()) file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return Refuse(why, "cannot be read");
    return DecodeCache(bytes, why);
}

bool WriteCache(const std::string& dataDir, std::span<const Clip> clips, std::string* why) {
    // Encoded before any file is opened, so an incomplete bank leaves the folder untouched.
    const std::vector<std::uint8_t> bytes = EncodeCache(clips);
    if (bytes.empty()) {
        if (why) *why = "the bank is not whole";
        return false;
    }
    // A fixed name: one game holds the folder at a time, and a leftover from a crash is overwritten.
    const std::string temp = CacheTempPath(dataDir);
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show only now; the stream is
        // therefore tested after it. The file must also be closed before the rename.
        file.close();
        if (!file) {
            if (why) *why = "cannot write '" + temp + "'";
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code error;
    // Both paths are in the same folder, so the rename can replace the old cache in one step. With
    // `error` passed, a failure comes back as a code instead of an exception on the maker's
    // thread.
    std::filesystem::rename(temp, CacheFilePath(dataDir), error);
    if (error) {
        if (why) *why = "cannot rename '" + temp + "': " + error.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace Fireworks::Content::Sounds
