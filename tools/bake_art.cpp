// Paints every art sheet of the game and writes them, with their mip chains,
// as the pack the game loads instead of painting them at each start.
//   bake_art OUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/ArtPack.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_art OUT\n");
        return 2;
    }
    const std::vector<Engine::PackedTexture> sheets = Fireworks::Content::PaintEveryArtSheet();
    const std::vector<std::uint8_t> bytes = Engine::TexturePack::Encode(Fireworks::Content::ArtVersion(), sheets);
    // Written aside and renamed, so that a failed run never leaves half a pack behind.
    const std::string aside = std::string(argv[1]) + ".part";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "bake_art: cannot write %s\n", aside.c_str());
            return 1;
        }
    }
    if (std::rename(aside.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "bake_art: cannot move %s into place\n", aside.c_str());
        return 1;
    }
    std::size_t raw = 0;
    for (const Engine::PackedTexture& sheet : sheets)
        for (const Engine::MipLevel& level : sheet.levels) raw += level.rgba.size();
    std::printf("bake_art: %zu sheets, %zu bytes of pixels in %zu bytes\n", sheets.size(), raw, bytes.size());
    return 0;
}
