#include "content/ArtPack.h"

#include <fstream>
#include <iterator>
#include <map>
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

// Every sheet of the pack, decoded when the pack is read (on a thread, where
// the front end has one), each handed out once.
struct Unpacked {
    std::mutex mutex;
    bool inUse = false;
    std::map<std::string, std::vector<Engine::MipLevel>, std::less<>> sheets;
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
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
    std::map<std::string, std::vector<Engine::MipLevel>, std::less<>> sheets;
    for (std::string& name : pack->Names()) {
        std::optional<std::vector<Engine::MipLevel>> levels = pack->Levels(name);
        // Intact bytes whose runs do not add up: left out, so that sheet is painted (and says so).
        if (levels) sheets.emplace(std::move(name), std::move(*levels));
    }
    Unpacked& unpacked = Sheets();
    const std::lock_guard<std::mutex> lock(unpacked.mutex);
    unpacked.inUse = true;
    unpacked.sheets = std::move(sheets);
    unpacked.given.clear();
    return true;
}

void ForgetArtPack() {
    Unpacked& unpacked = Sheets();
    const std::lock_guard<std::mutex> lock(unpacked.mutex);
    unpacked.inUse = false;
    unpacked.sheets.clear();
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
    std::optional<std::vector<Engine::MipLevel>> levels;
    bool packed = false;
    {
        Unpacked& unpacked = Sheets();
        const std::lock_guard<std::mutex> lock(unpacked.mutex);
        packed = unpacked.inUse && unpacked.given.count(name) == 0;
        if (const auto it = unpacked.sheets.find(name); it != unpacked.sheets.end()) {
            levels = std::move(it->second);
            unpacked.sheets.erase(it);
            unpacked.given.emplace(name);
        }
    }
    if (levels) {
        Engine::Texture texture(std::string(name), levels->front().width, levels->front().height);
        if (texture.SetMipLevels(std::move(*levels))) return texture;
    }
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
