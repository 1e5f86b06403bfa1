#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The id the animation system knows a parameter, state or event by. Authored
// data names things; code hashes a name once (constexpr where it can) and
// passes the id around, so nothing compares strings frame by frame.
using AnimHash = std::uint32_t;

// 32-bit FNV-1a of the name's bytes. Case-sensitive; "" hashes to the offset basis.
constexpr AnimHash StringToHash(std::string_view name) {
    AnimHash hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace Engine
