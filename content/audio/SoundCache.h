#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/SoundBank.h"

// The synthesised bank kept in the data folder (or the page's storage), so that a start after the
// first installs it at once instead of making it again. The recipes stay the source: the cache
// carries the version of the code that made it and a checksum over every byte, and anything but a
// whole, intact cache of this code and these recipes is refused (and the bank made anew).
namespace Fireworks::Content::Sounds {

// A hash of the sources that synthesise the sounds, made at build time.
std::string_view SoundVersion();

// The cache's bytes for clips in Recipes() order, one per recipe, each INT16; empty when the clips
// are not that.
std::vector<std::uint8_t> EncodeCache(std::span<const Clip> clips, std::string_view version = SoundVersion());
// The clips a cache holds, in Recipes() order. Nothing, with the reason in *why, unless bytes are
// a whole, intact cache of version with a clip for each recipe, in order.
std::optional<std::vector<Clip>> DecodeCache(std::span<const std::uint8_t> bytes, std::string* why,
                                             std::string_view version = SoundVersion());

// Where the cache lives in a data folder, and the file it is written to before it is renamed there.
std::string CacheFilePath(const std::string& dataDir);
std::string CacheTempPath(const std::string& dataDir);
// The cache in a data folder; nothing, with the reason in *why, when there is none or it is refused.
std::optional<std::vector<Clip>> ReadCache(const std::string& dataDir, std::string* why);
// Writes the cache into a data folder whole or not at all: a temporary file renamed over the old
// cache, so a cache cut short by a crash is never found under the cache's name. False, with the
// reason in *why, when it could not be written (the old one, if any, stays).
bool WriteCache(const std::string& dataDir, std::span<const Clip> clips, std::string* why);

}  // namespace Fireworks::Content::Sounds
