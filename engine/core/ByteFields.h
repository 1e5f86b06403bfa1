#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Little-endian fields of the game's own binary files (the art pack, the sound cache): put onto a
// byte vector, and read back by a reader that refuses to step past the end.
namespace Engine {

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A length, then the bytes.
inline void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Once a read would pass the end, ok is false and every later read gives nothing.
struct ByteReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool ok = true;

    std::uint32_t U32() {
        if (!ok || bytes.size() - at < 4) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        return v;
    }
    std::string_view Bytes(std::size_t count) {
        if (!ok || bytes.size() - at < count) {
            ok = false;
            return {};
        }
        const std::string_view out(reinterpret_cast<const char*>(bytes.data() + at), count);
        at += count;
        return out;
    }
    bool Skip(std::size_t count) {
        Bytes(count);
        return ok;
    }
    std::string_view Text() { return Bytes(U32()); }
};

}  // namespace Engine
