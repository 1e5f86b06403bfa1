#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TexturePack.h"

namespace Fireworks::Content {

// The art sheets are painted in code, and the same code paints them at build
// time into a pack that the game loads instead, with each sheet's mip chain
// made ahead of time. The painting code stays the source of truth: the pack
// carries the version of that code and is refused when it differs.

// The version of the art code this program was built from.
std::string_view ArtVersion();

// Reads the pack at path and checks every sheet in it, for the PackedArt
// calls after it. A missing, cut short, damaged or foreign pack is refused with
// one log line, and the art is then painted as if there were none. Returns
// whether the pack is used.
bool UseArtPack(const std::string& path);
// The same for a pack already in memory; from names it in the log line.
bool UseArtPackBytes(std::vector<std::uint8_t> bytes, std::string_view from);
// Paints every sheet again from now on.
void ForgetArtPack();

// The sheet called name: its mip chain from the pack when the pack holds it
// (decoded when first asked for, see Texture::FromMipSource), else paint() (a
// texture of that name with straight pixels). A sheet is
// handed out once, as a start needs it; asked again (a second scene in the
// process), it is painted. Safe to call from several threads.
Engine::Texture PackedArt(std::string_view name, const std::function<Engine::Texture()>& paint);

// Paints every sheet the game uses, afresh (by building the game's scene, so no
// sheet is missed), each as the pack stores it: a premultiplied mip chain.
std::vector<Engine::PackedTexture> PaintEveryArtSheet();

}  // namespace Fireworks::Content
