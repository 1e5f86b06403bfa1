/*
 * Packs named mip chains into one block of bytes and reads them back. The block holds a magic, a
 * format number, the content version, a table of textures with their run-coded levels, and a
 * checksum over everything before it. Decode checks the checksum first, then the format and
 * version, then walks the table, noting where each level's coded bytes lie without expanding them.
 * Size() and Levels() later work from those offsets, so a fault in the run coding itself shows up
 * there and not in Decode.
 */
#include "engine/render/TexturePack.h"

#include <cstring>

#include "engine/core/ByteFields.h"
#include "engine/core/Checksum.h"

namespace Engine {

namespace {

constexpr char kMagic[4] = {'F', 'W', 'T', 'P'};
constexpr std::uint32_t kFormat = 1;
// Bounds the sides before they are cast to int, and level 0 to 16384 x 16384 x 4 = 1,073,741,824
// bytes.
constexpr std::uint32_t kLargestSide = 16384;

// Pixels as runs: a byte n < 128 is followed by n + 1 literal pixels; a byte
// n >= 128 by one pixel repeated n - 126 times. Drawn art is mostly flat
// colour and empty space, which this shrinks many times over.
void EncodeRuns(const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& out) {
    const std::size_t pixels = rgba.size() / 4;
    const auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(&rgba[a * 4], &rgba[b * 4], 4) == 0; };
    std::size_t i = 0;
    while (i < pixels) {
        // Stops at 129 because the op byte is run + 126: a run of 2 gives 128, one of 129 gives
        // 255.
        std::size_t run = 1;
        while (i + run < pixels && run < 129 && same(i, i + run)) ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run + 126));
            out.insert(out.end(), &rgba[i * 4], &rgba[i * 4] + 4);
            i += run;
            continue;
        }
        // Grows until the next pixel would begin a run of its own. Pixels A A A B C C become 129
        // A, 0 B, 128 C: 15 bytes instead of 24.
        std::size_t literal = 1;
        while (i + literal < pixels && literal < 128 &&
               !(i + literal + 1 < pixels && same(i + literal, i + literal + 1)))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), &rgba[i * 4], &rgba[(i + literal) * 4]);
        i += literal;
    }
}

// Fills rgba, which the caller has already sized for the level. Both buffers are checked before
// each copy, and false may leave rgba partly written.
bool DecodeRuns(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& rgba) {
    std::uint8_t* out = rgba.data();
    std::uint8_t* const end = out + rgba.size();
    const std::uint8_t* const inEnd = in + size;
    while (in < inEnd) {
        const unsigned op = *in++;
        if (op < 128) {
            const std::size_t bytes = (op + 1u) * 4u;
            if (static_cast<std::size_t>(inEnd - in) < bytes || static_cast<std::size_t>(end - out) < bytes)
                return false;
            std::memcpy(out, in, bytes);
            in += bytes;
            out += bytes;
        } else {
            // Undoes run + 126, so count is 2 to 129.
            const std::size_t count = op - 126u;
            if (inEnd - in < 4 || static_cast<std::size_t>(end - out) < count * 4u) return false;
            for (std::size_t k = 0; k < count; ++k, out += 4) std::memcpy(out, in, 4);
            in += 4;
        }
    }
    // Runs that end early are a failure too, since the rest of the level would be left unset.
    return out == end;
}

// Whether runs decode to exactly bytes bytes, read as DecodeRuns reads them but without writing.
bool RunsAddUp(const std::uint8_t* in, std::size_t size, std::size_t bytes) {
    const std::uint8_t* const inEnd = in + size;
    std::size_t out = 0;
    while (in < inEnd) {
        const unsigned op = *in++;
        // Input bytes that follow the op: all the literal pixels, or the single pixel a run
        // repeats.
        const std::size_t literal = op < 128 ? (op + 1u) * 4u : 4u;
        if (static_cast<std::size_t>(inEnd - in) < literal) return false;
        out += op < 128 ? literal : (op - 126u) * 4u;
        // Stopping here also keeps out from growing far past the expected size on long input.
        if (out > bytes) return false;
        in += literal;
    }
    return out == bytes;
}

std::optional<TexturePack> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> TexturePack::Encode(std::string_view contentVersion,
                                              const std::vector<PackedTexture>& textures) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, kFormat);
    PutText(out, contentVersion);
    PutU32(out, static_cast<std::uint32_t>(textures.size()));
    std::vector<std::uint8_t> coded;
    for (const PackedTexture& texture : textures) {
        PutText(out, texture.name);
        // Only level 0's size is written. Readers derive the others with MipSide, so the chain has
        // to follow those sizes.
        const int width = texture.levels.empty() ? 1 : texture.levels.front().width;
        const int height = texture.levels.empty() ? 1 : texture.levels.front().height;
        PutU32(out, static_cast<std::uint32_t>(width));
        PutU32(out, static_cast<std::uint32_t>(height));
        PutU32(out, static_cast<std::uint32_t>(texture.levels.size()));
        for (const MipLevel& level : texture.levels) {
            // Keeps its capacity, so one buffer serves all levels.
            coded.clear();
            EncodeRuns(level.rgba, coded);
            PutU32(out, static_cast<std::uint32_t>(coded.size()));
            out.insert(out.end(), coded.begin(), coded.end());
        }
    }
    // Must stay the last step: it covers every byte written so far, and its low half goes first
    // because Decode reads the lowest byte first.
    const std::uint64_t sum = Checksum64(out.data(), out.size());
    PutU32(out, static_cast<std::uint32_t>(sum));
    PutU32(out, static_cast<std::uint32_t>(sum >> 32));
    return out;
}

std::optional<TexturePack> TexturePack::Decode(std::vector<std::uint8_t> bytes, std::string_view contentVersion,
                                               std::string* why) {
    // 24 bytes at least, which also keeps the subtraction of the checksum's 8 bytes from wrapping.
    if (bytes.size() < 4 + 4 + 4 + 4 + 8 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return Refuse(why, "not a texture pack");
    const std::size_t body = bytes.size() - 8;
    std::uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= static_cast<std::uint64_t>(bytes[body + static_cast<std::size_t>(i)]) << (8 * i);
    if (Checksum64(bytes.data(), body) != stored) return Refuse(why, "damaged or cut short (checksum)");

    // Starts at 4, past the magic, and ends before the checksum, so no field can be read out of
    // it.
    ByteReader read{std::span<const std::uint8_t>(bytes).first(body), 4};
    if (read.U32() != kFormat) return Refuse(why, "another pack format");
    const std::string version(read.Text());
    if (!read.ok || version != contentVersion)
        return Refuse(why, "made by other art code (version " + version + ", this game's is " +
                               std::string(contentVersion) + ")");
    TexturePack pack;
    const std::uint32_t count = read.U32();
    // count comes from the file and nothing is reserved from it; a number too large ends the loop
    // once the reader runs out.
    for (std::uint32_t n = 0; read.ok && n < count; ++n) {
        std::string name(read.Text());
        Entry entry;
        const std::uint32_t width = read.U32(), height = read.U32(), levels = read.U32();
        if (!read.ok || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide || levels < 1 ||
            levels > static_cast<std::uint32_t>(MipLevelCount(static_cast<int>(width), static_cast<int>(height))))
            return Refuse(why, "malformed entry '" + name + "'");
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        for (std::uint32_t l = 0; read.ok && l < levels; ++l) {
            const std::uint32_t size = read.U32();
            const std::size_t from = read.at;
            // Offsets rather than pointers, so they stay valid when the bytes move into the pack
            // or the pack is copied.
            if (read.Skip(size)) entry.levels.emplace_back(from, size);
        }
        if (!read.ok) return Refuse(why, "malformed entry '" + name + "'");
        // A name that occurs twice keeps its last entry.
        pack.entries[std::move(name)] = std::move(entry);
    }
    // Bytes left over between the table and the checksum are refused as well.
    if (!read.ok || read.at != body) return Refuse(why, "malformed table of textures");
    // Moved only now, because the reader above views these bytes.
    pack.data = std::move(bytes);
    return pack;
}

std::vector<std::string> TexturePack::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& [name, entry] : entries) names.push_back(name);
    return names;
}

std::optional<std::pair<int, int>> TexturePack::Size(std::string_view name) const {
    const auto it = entries.find(std::string(name));
    if (it == entries.end()) return std::nullopt;
    const Entry& entry = it->second;
    // One level that does not add up rejects the texture, just as Levels() would, but no pixel
    // memory is allocated to find out.
    for (std::size_t i = 0; i < entry.levels.size(); ++i) {
        const auto bytes = static_cast<std::size_t>(MipSide(entry.width, static_cast<int>(i))) *
                           static_cast<std::size_t>(MipSide(entry.height, static_cast<int>(i))) * 4u;
        if (!RunsAddUp(data.data() + entry.levels[i].first, entry.levels[i].second, bytes)) return std::nullopt;
    }
    return std::pair{entry.width, entry.height};
}

std::optional<std::vector<MipLevel>> TexturePack::Levels(std::string_view name) const {
    const auto it = entries.find(std::string(name));
    if (it == entries.end()) return std::nullopt;
    const Entry& entry = it->second;
    std::vector<MipLevel> levels(entry.levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        MipLevel& level = levels[i];
        level.width = MipSide(entry.width, static_cast<int>(i));
        level.height = MipSide(entry.height, static_cast<int>(i));
        // DecodeRuns takes the expected length from this size, so it has to be set first.
        level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4u);
        if (!DecodeRuns(data.data() + entry.levels[i].first, entry.levels[i].second, level.rgba)) return std::nullopt;
    }
    return levels;
}

}  // namespace Engine
