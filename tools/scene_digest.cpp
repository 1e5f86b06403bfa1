// Plays the game with the scripted player for a fixed number of frames and
// prints a digest of the scene along the way. Every build (g++, clang,
// WebAssembly) must print the same line for the same arguments: the same seed
// is the same game everywhere.
//   scene_digest [frames] [seed]
// The mean time of a frame (the scripted player and the tick) goes to stderr,
// over all frames and over those after the first warm-up frames: a JIT (the
// browser's WebAssembly) runs the first ones on its quick baseline compiler.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AutoPlayer.h"
#include "content/GameScene.h"
#include "content/audio/SoundMaker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace {

class Digest {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xFFu;
            hash *= 0x100000001B3ULL;
        }
    }
    // Coarse enough that a last-bit difference between two maths libraries
    // almost never shows, fine enough that a different burst always does.
    void Add(float value) { Add(static_cast<std::uint64_t>(std::llround(static_cast<double>(value) * 64.0))); }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ULL;
};

void AddScene(Engine::Scene& scene, Digest& digest) {
    for (Engine::Transform* transform : scene.FindObjectsOfType<Engine::Transform>()) digest.Add(transform->Position());
    for (Engine::ParticleSystem* system : scene.FindObjectsOfType<Engine::ParticleSystem>()) {
        const Engine::ParticleData& particles = system->Particles();
        digest.Add(static_cast<std::uint64_t>(particles.count));
        for (std::size_t i = 0; i < particles.count; ++i)
            digest.Add(glm::vec3(particles.px[i], particles.py[i], particles.pz[i]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    Engine::MemoryPreferenceStore store;
    Engine::Scene scene(seed);
    scene.MakeActive();
    scene.SetPreferences(&store);
    Fireworks::Content::BuildGameScene(scene);
    // The whole sound bank before the clock starts: the page makes its clips in its frames and the
    // desktop on threads beside them, so timed here they would make the two sides' frames differ.
    Fireworks::Content::Sounds::SoundMaker& sounds = Fireworks::Content::Sounds::SharedMaker();
    for (std::size_t recipe = 0; recipe < Fireworks::Content::Sounds::Recipes().size(); ++recipe) sounds.Get(recipe);
    App::AutoPlayer player(seed);
    Digest digest;
    constexpr long warmUpFrames = 300;
    double ticking = 0.0, warmTicking = 0.0;
    for (long frame = 1; frame <= frames; ++frame) {
        const auto begin = std::chrono::steady_clock::now();
        player.BeforeTick(scene);
        scene.Tick(1.0f / 60.0f);
        const double spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        ticking += spent;
        if (frame > warmUpFrames) warmTicking += spent;
        if (frame % 30 == 0) AddScene(scene, digest);
    }
    digest.Add(static_cast<std::uint64_t>(scene.GetRandom().NextU32()));
    std::printf("frames %ld seed %llu launches %d digest %016llx\n", frames, seed, player.Launches(),
                static_cast<unsigned long long>(digest.Value()));
    std::fprintf(stderr, "tick_us %.2f\n", frames > 0 ? ticking / static_cast<double>(frames) : 0.0);
    if (frames > warmUpFrames)
        std::fprintf(stderr, "warm_tick_us %.2f\n", warmTicking / static_cast<double>(frames - warmUpFrames));
    return 0;
}
