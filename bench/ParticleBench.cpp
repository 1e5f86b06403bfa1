// Cost of simulating particles on the CPU:
//   burst      - one system with 200,000 particles under gravity and drag,
//                with colour and size over lifetime, stepped with
//                ParticleSystem::Simulate(1/60);
//   trails     - 20,000 particles each keeping a 16-point trail;
//   fireworks  - 40 bursts of 150 trailing stars each, the whole scene
//                ticked (Scene::Tick), as a busy sky in the game.
// Beside "burst", in the same run, memcpy moves four times the last-level
// cache: the machine's memory bandwidth (DRAM), to compare the update with.
// Counters: particles stepped per second (particles_per_s), nanoseconds per
// particle step, bytes the update moves per second (update_GBps) beside the
// copy's (copy_GBps) and their ratio (of_copy), and heap allocations per
// frame after warm-up (allocs_per_frame), which must be 0.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BusySky.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;
constexpr int kFramesPerIteration = 60;
constexpr std::size_t kBurst = 200000;

// What one step reads and writes per particle in the burst case: position,
// velocity and age read and written (7 floats each way); the death check
// reads the lingering flag, age and lifetime; the looks read age, lifetime,
// start colour and start size and write colour and size.
constexpr double kBytesPerParticle = 7 * 4 * 2 + (1 + 4 + 4) + (4 + 4 + 16 + 4) + (16 + 4);

Engine::ParticleSystem& Burst(Engine::Scene& scene, std::size_t count, bool trails) {
    auto& object = scene.CreateObject("Burst");
    object.SetActive(false);
    auto& fx = object.AddComponent<Engine::ParticleSystem>();
    fx.playOnAwake = false;
    fx.maxParticles = static_cast<int>(count);
    fx.shape.type = Engine::EnParticleShape::SPHERE_SURFACE;
    fx.startSpeed = Engine::MinMaxFloat(15.0f, 20.0f);
    // Long enough that none dies while measured: the same work every frame.
    fx.startLifetime = 1e6f;
    fx.startColor = Engine::MinMaxColor({1, 0.3f, 0.2f, 1}, {1, 0.8f, 0.4f, 1});
    fx.gravity = {0.0f, -3.0f, 0.0f};
    fx.drag = 1.5f;
    fx.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.8f}}, {1.0f, {1, 0.5f, 0.3f, 0}}};
    fx.sizeOverLifetime = Engine::FloatCurve::Linear(1.0f, 0.3f);
    if (trails) {
        fx.trail.enabled = true;
        fx.trail.maxPoints = 16;
        fx.trail.lifetime = 0.5f;
        fx.trail.minVertexDistance = 0.05f;
    }
    object.SetActive(true);
    fx.Emit(static_cast<int>(count));
    return fx;
}

struct Run {
    double nanoseconds = 0.0;
    std::size_t frames = 0;
    std::size_t allocations = 0;
};

template <class Frame>
Run Measure(benchmark::State& state, Frame&& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    Run run;
    for (auto _ : state) {
        const std::size_t before = AllocationCounter::Total();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerIteration; ++i) frame();
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        run.allocations += AllocationCounter::Total() - before;
        run.nanoseconds += std::chrono::duration<double, std::nano>(end - begin).count();
        run.frames += kFramesPerIteration;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(run.allocations) / static_cast<double>(std::max<std::size_t>(run.frames, 1));
    return run;
}

// The last-level cache's size, from sysfs; 32 MB where it cannot be read.
std::size_t LastLevelCache() {
    std::size_t largest = 0;
    for (int index = 0; index < 8; ++index) {
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size");
        std::size_t size = 0;
        char unit = 0;
        if (!(file >> size)) continue;
        if (file >> unit) size *= unit == 'M' ? 1024 * 1024 : unit == 'K' ? 1024 : 1;
        largest = std::max(largest, size);
    }
    return largest ? largest : std::size_t{32} << 20;
}

// Bytes per second of a plain copy moving `bytes` per pass (half read, half written).
double CopyBandwidth(std::size_t bytes) {
    std::vector<char> from(bytes / 2, 1), to(bytes / 2, 0);
    for (int i = 0; i < 3; ++i) std::memcpy(to.data(), from.data(), from.size());
    const int passes = 20;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(to.data());
    return static_cast<double>(bytes) * passes / std::chrono::duration<double>(end - begin).count();
}

void Report(benchmark::State& state, const Run& run, std::size_t particles) {
    const double steps = static_cast<double>(run.frames) * static_cast<double>(particles);
    state.counters["particles_per_s"] = steps / (run.nanoseconds * 1e-9);
    state.counters["ns_per_particle"] = run.nanoseconds / steps;
}

void BurstUpdate(benchmark::State& state) {
    Engine::Scene scene;
    Engine::ParticleSystem& fx = Burst(scene, kBurst, false);
    const Run run = Measure(state, [&] { fx.Simulate(kFrame); });
    Report(state, run, fx.ParticleCount());
    const double bytesPerStep = kBytesPerParticle * static_cast<double>(fx.ParticleCount());
    const double update = bytesPerStep * static_cast<double>(run.frames) / (run.nanoseconds * 1e-9);
    // A copy four times the last-level cache, so that it measures memory, not the cache: the
    // update's own working set is about that of one cache, and a copy inside it swings with what else runs.
    const std::size_t cache = LastLevelCache();
    const std::size_t copyBytes = std::max(static_cast<std::size_t>(bytesPerStep), cache * 4);
    const double copy = CopyBandwidth(copyBytes);
    state.counters["update_GBps"] = update * 1e-9;
    state.counters["copy_GBps"] = copy * 1e-9;
    state.counters["copy_MB"] = static_cast<double>(copyBytes) / (1 << 20);
    state.counters["llc_MB"] = static_cast<double>(cache) / (1 << 20);
    state.counters["of_copy"] = update / copy;
    state.SetLabel("Simulate(1/60), 200k particles");
}

void TrailUpdate(benchmark::State& state) {
    Engine::Scene scene;
    Engine::ParticleSystem& fx = Burst(scene, 20000, true);
    const Run run = Measure(state, [&] { fx.Simulate(kFrame); });
    Report(state, run, fx.ParticleCount());
    state.SetLabel("Simulate(1/60), 20k particles with 16-point trails");
}

void FireworksTick(benchmark::State& state) {
    Engine::Scene scene;
    std::size_t particles = 0;
    for (int i = 0; i < 40; ++i) {
        Engine::ParticleSystem& fx = Burst(scene, 150, true);
        fx.GetTransform().SetPosition({static_cast<float>(i % 8) * 10.0f, 30.0f, static_cast<float>(i / 8) * 10.0f});
        particles += fx.ParticleCount();
    }
    const Run run = Measure(state, [&] { scene.Tick(kFrame); });
    Report(state, run, particles);
    state.SetLabel("Scene::Tick(1/60), 40 bursts x 150 trailing stars");
}

// The busiest sky the game should hold: 20 fireworks at once, 100,000 live particles.
void SkyTick(benchmark::State& state) {
    Engine::Scene scene;
    const std::size_t particles = BenchSupport::BuildBusySky(scene, 20, 5000);
    const Run run = Measure(state, [&] { scene.Tick(kFrame); });
    Report(state, run, particles);
    const double perFrame = run.nanoseconds / static_cast<double>(std::max<std::size_t>(run.frames, 1));
    state.counters["us_per_frame"] = perFrame / 1000.0;
    state.counters["share_of_60Hz_frame"] = perFrame / (1e9 / 60.0);
    state.counters["live_particles"] = static_cast<double>(particles);
    state.SetLabel("Scene::Tick(1/60), 20 fireworks, 100k live particles");
}

}  // namespace

BENCHMARK(BurstUpdate)->Name("burst")->Unit(benchmark::kMillisecond);
BENCHMARK(TrailUpdate)->Name("trails")->Unit(benchmark::kMillisecond);
BENCHMARK(FireworksTick)->Name("fireworks")->Unit(benchmark::kMillisecond);
BENCHMARK(SkyTick)->Name("sky")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
