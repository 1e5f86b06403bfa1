#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/MipChain.h"

namespace Engine {

// One named texture in a pack: its mip chain, level 0 first.
struct PackedTexture {
    std::string name;
    std::vector<MipLevel> levels;
};

// A file of textures made ahead of time, each a named mip chain, run-length
// coded. It carries the version of the code that made it and a checksum over
// every byte, so a pack from other code, cut short or damaged is refused as a
// whole rather than trusted.
class TexturePack {
public:
    // The bytes of a pack holding textures (each chain as given), made by code of contentVersion.
    static std::vector<std::uint8_t> Encode(std::string_view contentVersion,
                                            const std::vector<PackedTexture>& textures);
    // Reads a pack. Returns nothing, with the reason in *why, unless bytes are a
    // whole, intact pack of contentVersion.
    static std::optional<TexturePack> Decode(std::vector<std::uint8_t> bytes, std::string_view contentVersion,
                                             std::string* why);

    bool Has(std::string_view name) const { return entries.count(std::string(name)) != 0; }
    std::size_t Count() const { return entries.size(); }
    // The names of the textures held, in no particular order.
    std::vector<std::string> Names() const;
    // The mip chain of the texture called name; nothing when the pack has none
    // by that name (or its coding does not add up).
    std::optional<std::vector<MipLevel>> Levels(std::string_view name) const;
    // The size of level 0 of the texture called name, when Levels(name) would give its chain:
    // the coding is checked without decoding it, so the chain can be decoded later, when it is needed.
    std::optional<std::pair<int, int>> Size(std::string_view name) const;

private:
    struct Entry {
        int width = 1;
        int height = 1;
        // Where each level's coded bytes sit in data.
        std::vector<std::pair<std::size_t, std::size_t>> levels;
    };
    std::vector<std::uint8_t> data;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace Engine
