#include "content/ArtPack.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "ArtVersion.h"
#include "content/GameScene.h"
#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MipChain.h"

namespace Fireworks::Content {

namespace {

// Set before the scene is built and only read after, so threads may share it.
std::unique_ptr<const Engine::TexturePack>& Pack() {
    static std::unique_ptr<const Engine::TexturePack> pack;
    return pack;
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
    Pack() = std::make_unique<const Engine::TexturePack>(std::move(*pack));
    return true;
}

void ForgetArtPack() { Pack().reset(); }

Engine::Texture PackedArt(std::string_view name, const std::function<Engine::Texture()>& paint) {
    if (recording) {
        Engine::Texture painted = paint();
        bool seen = false;
        for (const Engine::PackedTexture& kept : *recording) seen = seen || kept.name == painted.Name();
        if (!seen) recording->push_back(Chain(painted));
        return painted;
    }
    if (const Engine::TexturePack* pack = Pack().get()) {
        if (std::optional<std::vector<Engine::MipLevel>> levels = pack->Levels(name)) {
            Engine::Texture texture(std::string(name), levels->front().width, levels->front().height);
            if (texture.SetMipLevels(std::move(*levels))) return texture;
        }
        Engine::Log::Warning("Art: the pack has no usable '" + std::string(name) + "'; painting it");
    }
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
