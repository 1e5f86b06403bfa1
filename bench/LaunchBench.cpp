// The heaviest launch the catalogue allows: the tube with the most fillings,
// each filling five copies of the densest burst form, flown in the authored
// scene. Counters: the tick's time per frame (mean and worst) as a share of a
// 60 Hz frame, heap allocations per frame over the whole flight and over the
// frames between bursts, live particles at the peak and particle updates per
// second. Drawing is not part of the tick and is not measured here.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeaviestShow.h"
#include "content/GameScene.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/FireworkCraftingData.h"
#include "game/menus/ShelfShow.h"
#include "game/stages/RocketLaunch.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void HeaviestLaunch(benchmark::State& state) {
    Engine::Scene scene;
    Fireworks::Content::BuildGameScene(scene);
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);
    const Engine::ObjectTemplate* form = BenchSupport::DensestForm(scene);
    const Engine::ObjectTemplate* tube = BenchSupport::BusiestTube(scene);
    if (!form || !tube) {
        state.SkipWithError("no burst form or tube in the catalogue");
        return;
    }

    double totalNs = 0.0, worstNs = 0.0;
    std::size_t frames = 0, allocations = 0, quietFrames = 0, quietAllocations = 0, peak = 0, updates = 0;
    int fillings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::GameObject& rocket = tube->Spawn(scene, {0, 0, 100}, glm::quat(1, 0, 0, 0));
        auto* model = rocket.GetComponent<Fireworks::FireworkCraftingData>();
        fillings = 0;
        for (auto& step : model->allowedSteps) {
            if (step.step != Fireworks::EnCraftStep::FILLING) continue;
            ++fillings;
            step.fillingData = {};
            step.fillingData.explosionForm = form;
            step.fillingData.explosionNumber = 5;
        }
        scene.Tick(kFrame);
        bool done = false;
        rocket.GetComponent<Fireworks::RocketLaunch>()->Launch([&done] { done = true; });
        state.ResumeTiming();
        // Until the flight has ended and the last sparks are gone.
        for (int frame = 0; frame < 60 * 60 && (!done || BenchSupport::LiveParticles(scene) > 0); ++frame) {
            const std::size_t objectsBefore = scene.ObjectCount();
            const std::size_t allocationsBefore = AllocationCounter::Total();
            const auto begin = std::chrono::steady_clock::now();
            scene.Tick(kFrame);
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
            const std::size_t allocated = AllocationCounter::Total() - allocationsBefore;
            const std::size_t live = BenchSupport::LiveParticles(scene);
            totalNs += ns;
            worstNs = std::max(worstNs, ns);
            allocations += allocated;
            ++frames;
            updates += live;
            peak = std::max(peak, live);
            // Frames that spawn bursts (or lose objects) allocate by design; the others must not.
            if (scene.ObjectCount() == objectsBefore) {
                quietAllocations += allocated;
                ++quietFrames;
            }
        }
    }
    const double sixtyHz = 1e9 / 60.0;
    state.counters["fillings"] = fillings;
    state.counters["copies_per_burst"] = 5;
    state.counters["us_per_frame"] = totalNs / 1000.0 / static_cast<double>(frames);
    state.counters["worst_us"] = worstNs / 1000.0;
    state.counters["share_of_60Hz_frame"] = totalNs / static_cast<double>(frames) / sixtyHz;
    state.counters["worst_share_of_60Hz"] = worstNs / sixtyHz;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_quiet_frame"] =
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["peak_particles"] = static_cast<double>(peak);
    state.counters["particle_updates_per_s"] = static_cast<double>(updates) / (totalNs * 1e-9);
}
BENCHMARK(HeaviestLaunch)->Iterations(2)->Unit(benchmark::kMillisecond);

// The heaviest show of the shelf: every shelf holds the tube with the most
// fillings, every filling five copies of the densest form, and the show flies
// them all, a new one every few beats while the last ones still burn.
// Counters as for the launch, with live particles at the peak.
void HeaviestShow(benchmark::State& state) {
    Engine::Scene scene;
    Fireworks::Content::BuildGameScene(scene);
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);
    const BenchSupport::HeaviestShelf shelf = BenchSupport::FillShelvesWithTheHeaviest(scene);
    Fireworks::ShelfShow* show = shelf.show;
    if (!show) {
        state.SkipWithError(shelf.error.c_str());
        return;
    }

    double totalNs = 0.0, worstNs = 0.0;
    std::size_t frames = 0, peak = 0, updates = 0;
    for (auto _ : state) {
        show->Play();
        for (int frame = 0; frame < 60 * 120 && (show->IsPlaying() || BenchSupport::LiveParticles(scene) > 0); ++frame) {
            const auto begin = std::chrono::steady_clock::now();
            scene.Tick(kFrame);
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
            const std::size_t live = BenchSupport::LiveParticles(scene);
            totalNs += ns;
            worstNs = std::max(worstNs, ns);
            ++frames;
            updates += live;
            peak = std::max(peak, live);
        }
    }
    const double sixtyHz = 1e9 / 60.0;
    state.counters["fireworks"] = shelf.fireworks;
    state.counters["fillings_each"] = shelf.fillingsEach;
    state.counters["copies_per_burst"] = shelf.copiesPerBurst;
    state.counters["us_per_frame"] = totalNs / 1000.0 / static_cast<double>(frames);
    state.counters["worst_us"] = worstNs / 1000.0;
    state.counters["share_of_60Hz_frame"] = totalNs / static_cast<double>(frames) / sixtyHz;
    state.counters["worst_share_of_60Hz"] = worstNs / sixtyHz;
    state.counters["peak_particles"] = static_cast<double>(peak);
    state.counters["mean_particles"] = static_cast<double>(updates) / static_cast<double>(frames);
}
BENCHMARK(HeaviestShow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
