// Cost of mixing a block the size the app renders per call, for a quiet
// moment, a busy launch and far more than the game plays at once; and a
// check that Render never allocates.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kBlock = 512;  // about 10 ms at 48 kHz

// The scene is built once and its sources loop, so the timed part is the Render call alone, with
// the same voices playing in every iteration.
void RenderVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Engine::Scene scene;
    scene.CreateObject("ears").AddComponent<Engine::AudioListener>();
    auto& mixer = scene.CreateObject("mixer").AddComponent<Engine::AudioMixer>();
    auto& music = mixer.AddGroup("Music");
    mixer.AddSnapshot("Default");

    // Clip rates the content really has: resampled at fractional steps or not at all.
    const int rates[] = {44100, 48000, 22050};
    std::vector<std::shared_ptr<const Engine::AudioClip>> clips;
    for (int rate : rates) {
        // Two interleaved channels make rate * 2 samples one second of sound, 88200 floats at
        // 44100. The ramp repeats every 200 samples and stays from -0.5 to 0.495.
        std::vector<float> samples(static_cast<std::size_t>(rate) * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
        clips.push_back(Engine::AudioClip::Create("noise", std::move(samples), 2, rate));
    }
    for (int i = 0; i < voices; ++i) {
        auto& object = scene.CreateObject("voice");
        // x runs from -3 to 3 and z from 1 to 5, so no voice sits at the origin: voice 9 lands at
        // (-1, 0, 5).
        object.GetTransform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5) + 1.0f});
        auto& source = object.AddComponent<Engine::AudioSource>();
        source.clip = clips[static_cast<std::size_t>(i) % clips.size()];
        source.loop = true;
        // Blend alternates by two while clips cycle by three, so six voices in a row cover every
        // pairing of rate and blend; the run with one voice has just the 44100 clip at full blend.
        source.spatialBlend = i % 2 == 0 ? 1.0f : 0.0f;
        source.outputAudioMixerGroup = &music;
        source.Play();
    }

    auto& engine = scene.Service<Engine::AudioEngine>();
    std::vector<float> out(2 * kBlock);
    // One block is rendered before the count is read, so whatever the first call sets up is not
    // held against the loop.
    engine.Render(out.data(), kBlock);
    const std::size_t before = AllocationCounter::Total();
    for (auto _ : state) {
        engine.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    const std::size_t made = AllocationCounter::Total() - before;
    if (made != 0) state.SkipWithError("Render allocated");
    state.counters["allocations"] = static_cast<double>(made);
    // An item is one frame of one voice, 65536 per iteration with 128 voices, which lets the rates
    // of the four runs be compared.
    state.SetItemsProcessed(state.iterations() * kBlock * voices);
}
BENCHMARK(RenderVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(128);

// Stopping many sounds at once hands them all to the fade-outs.
void StopAndRestart(benchmark::State& state) {
    Engine::Scene scene;
    // 4800 mono samples last 0.1 s, about nine blocks, hence the looping.
    auto clip = Engine::AudioClip::Create("tone", std::vector<float>(4800, 0.25f), 1, 48000);
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto& source = scene.CreateObject("voice").AddComponent<Engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        sources.push_back(&source);
    }
    std::vector<float> out(2 * kBlock);
    for (auto* source : sources) source->Play();
    scene.Service<Engine::AudioEngine>().Render(out.data(), kBlock);
    const std::size_t before = AllocationCounter::Total();
    for (auto _ : state) {
        for (auto* source : sources) source->Stop();
        // This block is rendered between Stop and Play so that the mixer meets the stopped voices
        // before they start again.
        scene.Service<Engine::AudioEngine>().Render(out.data(), kBlock);
        for (auto* source : sources) source->Play();
        scene.Service<Engine::AudioEngine>().Render(out.data(), kBlock);
    }
    // The figure is a total over all iterations and takes in Stop and Play as well as Render; it
    // is reported without failing the run.
    state.counters["allocations"] = static_cast<double>(AllocationCounter::Total() - before);
}
BENCHMARK(StopAndRestart);

}  // namespace

BENCHMARK_MAIN();
