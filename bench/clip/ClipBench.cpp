// What a clip costs on the desktop: keeping one grabbed frame (RGBA to the
// ring's YUV) on the main thread, and coding a whole clip as animated WebP on
// the saving thread. The frames are a night sky with moving sparks, the kind
// of picture a launch gives.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ClipFrames.h"
#include "app/WebpClip.h"

namespace {

constexpr int kWidth = 270, kHeight = 480, kFps = 12, kSeconds = 6;

std::vector<std::uint8_t> SkyFrame(int index) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(8 + y / 40);
            p[1] = static_cast<std::uint8_t>(8 + y / 40);
            p[2] = static_cast<std::uint8_t>(30 + y / 12);
            p[3] = 255;
        }
    // A burst that grows frame by frame.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    const float radius = 6.0f * static_cast<float>(index % 40);
    for (int k = 0; k < 300; ++k) {
        const float a = angle(random);
        const int x = kWidth / 2 + static_cast<int>(radius * std::cos(a));
        const int y = kHeight / 2 + static_cast<int>(radius * std::sin(a));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (x + dx < 0 || x + dx >= kWidth || y + dy < 0 || y + dy >= kHeight) continue;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y + dy) * kWidth + (x + dx)) * 4];
                p[0] = 255;
                p[1] = 210;
                p[2] = 90;
            }
    }
    return rgba;
}

void KeepFrame(benchmark::State& state) {
    App::ClipFrames frames(kWidth, kHeight, kFps * kSeconds);
    const std::vector<std::uint8_t> frame = SkyFrame(20);
    for (auto _ : state) benchmark::DoNotOptimize(frames.Push(frame.data(), kWidth, kHeight));
    state.counters["ring_MB"] = static_cast<double>(frames.BytesPerFrame() * kFps * kSeconds) / 1e6;
}
BENCHMARK(KeepFrame)->Unit(benchmark::kMicrosecond);

void CodeClip(benchmark::State& state) {
    App::ClipFrames frames(kWidth, kHeight, kFps * kSeconds);
    for (int i = 0; i < kFps * kSeconds; ++i) frames.Push(SkyFrame(i).data(), kWidth, kHeight);
    std::string webp, error;
    for (auto _ : state) {
        if (!App::EncodeWebpAnimation(frames, kFps, &webp, &error)) state.SkipWithError(error.c_str());
    }
    state.counters["clip_kB"] = static_cast<double>(webp.size()) / 1e3;
}
BENCHMARK(CodeClip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
