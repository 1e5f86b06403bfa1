#include "content/ArtPack.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "ArtVersion.h"
#include "content/GameScene.h"
#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MipChain.h"

namespace Fireworks::Content {

namespace {

// The sheets of the pack, each handed out once. A sheet is decoded only when its texture is first
// uploaded (and let go again after), so the pack costs its coded bytes, a tenth of the decoded art.
struct Unpacked {
    std::mutex mutex;
    bool inUse = false;
    // The sheets whose coding adds up, with their sizes; removed as they are handed out.
    std::map<std::string, std::pair<int, int>, std::less<>> sheets;
    std::shared_ptr<const Engine::TexturePack> pack;
    // Those handed out already: asked again, they are painted without a word.
    std::set<std::string, std::less<>> given;
};

Unpacked& Sheets() {
    static Unpacked unpacked;
    return unpacked;
}

// While PaintEveryArtSheet runs, every sheet is painted and kept here.
std::vector<Engine::PackedTexture>* recording = nullptr;

Engine::PackedTexture Chain(const Engine::Texture& painted) {
    return {painted.Name(), Engine::PremultipliedMipChain(painted.Width(), painted.Height(), painted.Pixels())};
}

}  // namespace

std::string_view ArtVersion() { return FW_ART_VERSION; }

bool UseArtPack(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ForgetArtPack();
        Engine::Log::Info("Art: no pack at '" + path + "'; painting the art");
        return false;
    }
    // Read at its size in one go: grown a piece at a time, the buffer would briefly need twice that.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0u);
    if (!bytes.empty()) file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) bytes.clear();
    return UseArtPackBytes(std::move(bytes), path);
}

bool UseArtPackBytes(std::vector<std::uint8_t> bytes, std::string_view from) {
    std::string why;
    std::optional<Engine::TexturePack> pack = Engine::TexturePack::Decode(std::move(bytes), ArtVersion(), &why);
    if (!pack) {
        ForgetArtPack();
        Engine::Log::Warning("Art: pack '" + std::string(from) + "' refused (" + why + "); painting the art");
        return false;
    }
    std::map<std::string, std::pair<int, int>, std::less<>> sheets;
    for (std::string& name : pack->Names()) {
        // Intact bytes whose runs do not add up: left out, so that sheet is painted (and says so).
        if (const std::optional<std::pair<int, int>> size = pack->Size(name)) sheets.emplace(std::move(name), *size);
    }
    Unpacked& unpacked = Sheets();
    const std::lock_guard<std::mutex> lock(unpacked.mutex);
    unpacked.inUse = true;
    unpacked.sheets = std::move(sheets);
    unpacked.pack = std::make_shared<const Engine::TexturePack>(std::move(*pack));
    unpacked.given.clear();
    return true;
}

void ForgetArtPack() {
    Unpacked& unpacked = Sheets();
    const std::lock_guard<std::mutex> lock(unpacked.mutex);
    unpacked.inUse = false;
    unpacked.sheets.clear();
    unpacked.pack = nullptr;
    unpacked.given.clear();
}

Engine::Texture PackedArt(std::string_view name, const std::function<Engine::Texture()>& paint) {
    if (recording) {
        Engine::Texture painted = paint();
        bool seen = false;
        for (const Engine::PackedTexture& kept : *recording) seen = seen || kept.name == painted.Name();
        if (!seen) recording->push_back(Chain(painted));
        return painted;
    }
    std::optional<std::pair<int, int>> size;
    std::shared_ptr<const Engine::TexturePack> pack;
    bool packed = false;
    {
        Unpacked& unpacked = Sheets();
        const std::lock_guard<std::mutex> lock(unpacked.mutex);
        packed = unpacked.inUse && unpacked.given.count(name) == 0;
        if (const auto it = unpacked.sheets.find(name); it != unpacked.sheets.end()) {
            size = it->second;
            pack = unpacked.pack;
            unpacked.sheets.erase(it);
            unpacked.given.emplace(name);
        }
    }
    if (size && pack)
        return Engine::Texture::FromMipSource(std::string(name), size->first, size->second,
                                              [pack, key = std::string(name)] {
                                                  return pack->Levels(key).value_or(std::vector<Engine::MipLevel>{});
                                              });
    if (packed) Engine::Log::Warning("Art: the pack has no usable '" + std::string(name) + "'; painting it");
    return paint();
}

std::vector<Engine::PackedTexture> PaintEveryArtSheet() {
    std::vector<Engine::PackedTexture> sheets;
    recording = &sheets;
    {
        Engine::Scene scene;
        BuildGameScene(scene);
    }
    // The process may have painted these already, and keeps them; paint them anew.
    for (const Engine::Texture& sheet : PaintMenuSheets()) {
        bool seen = false;
        for (const Engine::PackedTexture& kept : sheets) seen = seen || kept.name == sheet.Name();
        if (!seen) sheets.push_back(Chain(sheet));
    }
    recording = nullptr;
    return sheets;
}

}  // namespace Fireworks::Content
