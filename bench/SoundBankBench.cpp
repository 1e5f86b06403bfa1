// What each sound recipe costs, and the whole bank, on one thread: the longest recipe is how long a
// sound played before its turn can hold up its frame, and how long a frame of the page (which has no
// threads and makes the bank a few clips a frame) can take. Beside them, what taking the bank from
// its cache costs instead: the checks and copies from bytes in memory, and the whole read from a file.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/audio/SoundBank.h"
#include "content/audio/SoundCache.h"
#include "content/audio/SoundMaker.h"

namespace {

namespace Sounds = Fireworks::Content::Sounds;

void MakeOne(benchmark::State& state, const Sounds::Recipe* recipe) {
    for (auto _ : state) benchmark::DoNotOptimize(recipe->make());
}

void MakeAll(benchmark::State& state) {
    for (auto _ : state)
        for (const Sounds::Recipe& recipe : Sounds::Recipes()) benchmark::DoNotOptimize(recipe.make());
}

const std::vector<Sounds::Clip>& Bank() {
    static const std::vector<Sounds::Clip> bank = [] {
        Sounds::SoundMaker maker;
        return maker.Bank();
    }();
    return bank;
}

void CacheDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Sounds::EncodeCache(Bank());
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(Sounds::DecodeCache(bytes, &why));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void CacheRead(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / ("fw-sound-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string why;
    if (!Sounds::WriteCache(dir, Bank(), &why)) state.SkipWithError(why.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(Sounds::ReadCache(dir, &why));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Sounds::CacheFilePath(dir)));
    std::filesystem::remove_all(dir);
}

void CacheEncode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Sounds::EncodeCache(Bank()));
}

const bool registered = [] {
    for (const Sounds::Recipe& recipe : Sounds::Recipes())
        benchmark::RegisterBenchmark(("recipe/" + std::string(recipe.key)).c_str(), MakeOne, &recipe)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bank_one_thread", MakeAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache_decode", CacheDecode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache_read_file", CacheRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache_encode", CacheEncode)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
