#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "game/data/FillingString.h"

namespace FuzzEntry {

// Any text read as a filling string yields four indices that write and read
// back unchanged, and any four indices survive a write and a read. Returns
// what went wrong, or an empty string.
inline std::string FillingString(const std::uint8_t* data, std::size_t size) {
    using Fireworks::FillingString::Indices;
    auto roundTrip = [](const Indices& indices) {
        Fireworks::FillingData filling;
        filling.indexExplosionForm = indices[0];
        filling.indexExplosionNumber = indices[1];
        filling.indexExplosionColor = indices[2];
        filling.indexTrailColor = indices[3];
        const std::string written = Fireworks::FillingString::Write(filling);
        return Fireworks::FillingString::Read(written) == indices ? std::string() : "lost in '" + written + "'";
    };

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Indices read = Fireworks::FillingString::Read(text);
    if (std::string failure = roundTrip(read); !failure.empty()) return "read from the input, then " + failure;

    Indices chosen{};
    if (size >= sizeof chosen) {
        std::memcpy(chosen.data(), data, sizeof chosen);
        if (std::string failure = roundTrip(chosen); !failure.empty()) return "indices from the input " + failure;
    }
    return {};
}

}  // namespace FuzzEntry
