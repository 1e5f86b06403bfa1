// Cost of stepping many tweens, for comparison with JavaScript tween libraries
// running the same three cases:
//   move  - 10,000 move tweens of root transforms, 0.4 s, out-quad, looping for
//           ever (restart);
//   seq   - 10,000 sequences looping for ever: a 0.4 s move joined by a 0.4 s
//           rotation, a 0.2 s interval, then a callback;
//   floor - the out-quad move computed over flat arrays, the bound to compare with.
// Each runs 30 warm-up frames of 1/60 s (Scene::Tick), then 600 frames per
// iteration. "move" and "seq" tick the whole scene (Scene::Tick); "move_step"
// and "seq_step" call TweenManager::Step alone. Counters: nanoseconds per tween,
// sequence or item per step (ns_per_tween_step, ns_per_sequence_step,
// ns_per_item_step), and heap allocations per step during the measured frames
// (allocs_per_step).

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kCount = 10000;
constexpr int kWarmUpFrames = 30;
constexpr int kFramesPerIteration = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMoveSeconds = 0.4f;

// Spread out so that no two tweens do quite the same work.
glm::vec3 StartOf(int i) { return glm::vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f); }
glm::vec3 TargetOf(int i) { return StartOf(i) + glm::vec3(5.0f, 3.0f, -2.0f); }

std::vector<Engine::Transform*> MakeRoots(Engine::Scene& scene) {
    std::vector<Engine::Transform*> roots;
    roots.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        Engine::Transform& t = scene.CreateObject("t").GetTransform();
        t.SetLocalPosition(StartOf(i));
        roots.push_back(&t);
    }
    return roots;
}

// Warms up with `warmUp`, runs the measured frames with `frame` and reports the counters.
template <class WarmUp, class Frame>
void Measure(benchmark::State& state, const char* how, const char* perStepCounter, WarmUp&& warmUp, Frame&& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) warmUp();
    double nanoseconds = 0.0;
    std::size_t steps = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCounter::Total();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerIteration; ++i) frame();
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCounter::Total() - before;
        nanoseconds += std::chrono::duration<double, std::nano>(end - begin).count();
        steps += kFramesPerIteration;
    }
    const double perStep = static_cast<double>(steps);
    state.counters[perStepCounter] = nanoseconds / (perStep * kCount);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / perStep;
    state.SetLabel(how);
}

void MoveTweens(benchmark::State& state, bool tickScene) {
    Engine::Scene scene;
    const std::vector<Engine::Transform*> roots = MakeRoots(scene);
    for (int i = 0; i < kCount; ++i)
        Engine::Tweens::Move(*roots[static_cast<std::size_t>(i)], TargetOf(i), kMoveSeconds)
            .SetEase(Engine::Ease::OUT_QUAD)
            .SetLoops(-1, Engine::LoopType::RESTART);
    // Warm-up always ticks the scene: tweens wake in the frame after they were made.
    auto tick = [&] { scene.Tick(kFrame); };
    auto step = [&] { scene.Tweens().Step(kFrame, kFrame); };
    if (tickScene)
        Measure(state, "scene.Tick(1/60)", "ns_per_tween_step", tick, tick);
    else
        Measure(state, "TweenManager::Step(1/60)", "ns_per_tween_step", tick, step);
    benchmark::DoNotOptimize(roots.front()->LocalPosition());
}

void Sequences(benchmark::State& state, bool tickScene) {
    Engine::Scene scene;
    const std::vector<Engine::Transform*> roots = MakeRoots(scene);
    long long callbacks = 0;
    for (int i = 0; i < kCount; ++i) {
        Engine::Transform& t = *roots[static_cast<std::size_t>(i)];
        Engine::Tweens::NewSequence(scene)
            .Append(Engine::Tweens::Move(t, TargetOf(i), kMoveSeconds))
            .Join(Engine::Tweens::Rotate(t, glm::vec3(0.0f, 90.0f, static_cast<float>(i % 45)), kMoveSeconds))
            .AppendInterval(0.2f)
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1, Engine::LoopType::RESTART);
    }
    auto tick = [&] { scene.Tick(kFrame); };
    auto step = [&] { scene.Tweens().Step(kFrame, kFrame); };
    if (tickScene)
        Measure(state, "scene.Tick(1/60)", "ns_per_sequence_step", tick, tick);
    else
        Measure(state, "TweenManager::Step(1/60)", "ns_per_sequence_step", tick, step);
    benchmark::DoNotOptimize(callbacks);
}

void Move(benchmark::State& state) { MoveTweens(state, true); }
void MoveStep(benchmark::State& state) { MoveTweens(state, false); }
void Seq(benchmark::State& state) { Sequences(state, true); }
void SeqStep(benchmark::State& state) { Sequences(state, false); }

// The same eased, looping positions with nothing but flat arrays.
void Floor(benchmark::State& state) {
    std::vector<glm::vec3> positions(kCount), from(kCount), to(kCount);
    // Float, as the engine keeps time: double would flatter the ratio with a floor the engine cannot reach.
    std::vector<float> elapsed(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        from[k] = positions[k] = StartOf(i);
        to[k] = TargetOf(i);
    }
    const auto duration = static_cast<float>(kMoveSeconds);
    auto frame = [&] {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            float e = elapsed[i] + static_cast<float>(kFrame);
            if (e >= duration) e -= duration;
            elapsed[i] = e;
            const float u = 1.0f - e / duration;
            const float k = 1.0f - u * u;
            positions[i] = from[i] * (1.0f - k) + to[i] * k;
        }
    };
    Measure(state, "flat arrays", "ns_per_item_step", frame, frame);
    benchmark::DoNotOptimize(positions.data());
}

}  // namespace

BENCHMARK(Move)->Name("move")->Unit(benchmark::kMillisecond);
BENCHMARK(MoveStep)->Name("move_step")->Unit(benchmark::kMillisecond);
BENCHMARK(Seq)->Name("seq")->Unit(benchmark::kMillisecond);
BENCHMARK(SeqStep)->Name("seq_step")->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("floor")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
