/*
 * Mixes eight bytes at a time, then the leftover bytes singly, into one running value seeded with
 * the size.
 */
#include "engine/core/Checksum.h"

#include <cstring>

namespace Engine {

std::uint64_t Checksum64(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        // memcpy allows any alignment; the word takes the machine's byte order, and so does the
        // sum.
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

}  // namespace Engine
