// What each sound recipe costs, and the whole bank, on one thread: the longest recipe is how long a
// sound played before its turn can hold up its frame, and how long a frame of the page (which has no
// threads and makes the bank a few clips a frame) can take.
#include <string>

#include <benchmark/benchmark.h>

#include "content/audio/SoundBank.h"

namespace {

namespace Sounds = Fireworks::Content::Sounds;

void MakeOne(benchmark::State& state, const Sounds::Recipe* recipe) {
    for (auto _ : state) benchmark::DoNotOptimize(recipe->make());
}

void MakeAll(benchmark::State& state) {
    for (auto _ : state)
        for (const Sounds::Recipe& recipe : Sounds::Recipes()) benchmark::DoNotOptimize(recipe.make());
}

const bool registered = [] {
    for (const Sounds::Recipe& recipe : Sounds::Recipes())
        benchmark::RegisterBenchmark(("recipe/" + std::string(recipe.key)).c_str(), MakeOne, &recipe)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bank_one_thread", MakeAll)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
