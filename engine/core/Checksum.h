#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// A 64-bit checksum of bytes, for files made ahead of time (packs, caches) to tell a whole file
// from a damaged or cut-short one. Not a cryptographic hash: it guards against accidents only.
// Word at a time, so that checking megabytes costs milliseconds.
std::uint64_t Checksum64(const std::uint8_t* bytes, std::size_t size);

}  // namespace Engine
