// One frame's tick of the whole game (engine and game logic, no drawing) in
// the authored scene: on the idle main menu, and while the camera blends from
// the menu to the tube table. Counters: microseconds per frame and heap
// allocations per frame during the measured frames.
#include <chrono>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "game/stages/StagesManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, double nanoseconds, std::size_t frames, std::size_t allocations) {
    state.counters["us_per_frame"] = nanoseconds / 1000.0 / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["share_of_60Hz_frame"] = nanoseconds / static_cast<double>(frames) / (1e9 / 60.0);
}

void IdleMainMenu(benchmark::State& state) {
    Engine::Scene scene;
    Fireworks::Content::BuildGameScene(scene);
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);  // past the start-up fades
    double nanoseconds = 0.0;
    std::size_t frames = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCounter::Total();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) scene.Tick(kFrame);
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCounter::Total() - before;
        frames += 60;
    }
    Report(state, nanoseconds, frames, allocations);
}
BENCHMARK(IdleMainMenu);

// The blend lasts 0.8 s (48 frames); the measured frames are its middle 30,
// after the stage change and before the new screen appears.
void CameraBlend(benchmark::State& state) {
    Engine::Scene scene;
    Fireworks::Content::BuildGameScene(scene);
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);
    auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>();
    bool atTable = false;
    double nanoseconds = 0.0;
    std::size_t frames = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (atTable)
            stages->StartScreenStage();
        else
            stages->StartSelectTubeStage();
        atTable = !atTable;
        for (int i = 0; i < 4; ++i) scene.Tick(kFrame);
        state.ResumeTiming();
        const std::size_t before = AllocationCounter::Total();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 30; ++i) scene.Tick(kFrame);
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCounter::Total() - before;
        frames += 30;
        state.PauseTiming();
        for (int i = 0; i < 120; ++i) scene.Tick(kFrame);  // the blend, the screen and its fades end
        state.ResumeTiming();
    }
    Report(state, nanoseconds, frames, allocations);
}
BENCHMARK(CameraBlend);

}  // namespace

BENCHMARK_MAIN();
