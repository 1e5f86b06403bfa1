#include "app/AudioRing.h"

#include <cstring>

namespace App {

namespace {

std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

AudioRing::AudioRing(std::size_t minFrames)
    : capacity(PowerOfTwoAtLeast(minFrames)),
      mask(capacity - 1),
      samples(std::make_unique<float[]>(capacity * kChannels)) {}

std::size_t AudioRing::Queued() const {
    // The read index first: the write index can only have grown since, so the
    // difference never goes below zero.
    const std::size_t read = readIndex.load(std::memory_order_acquire);
    const std::size_t write = writeIndex.load(std::memory_order_acquire);
    return write - read;
}

std::size_t AudioRing::Write(const float* frames, std::size_t count) {
    return WriteWith(count, [&](float* out, std::size_t n) {
        std::memcpy(out, frames, n * kChannels * sizeof(float));
        frames += n * kChannels;
    });
}

std::size_t AudioRing::Read(float* out, std::size_t count) {
    const std::size_t read = readIndex.load(std::memory_order_relaxed);
    // Acquire: the producer's samples are in place before its index says so.
    const std::size_t write = writeIndex.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, write - read);
    if (n == 0) return 0;
    const std::size_t at = read & mask;
    const std::size_t first = std::min(n, capacity - at);
    std::memcpy(out, samples.get() + at * kChannels, first * kChannels * sizeof(float));
    std::memcpy(out + first * kChannels, samples.get(), (n - first) * kChannels * sizeof(float));
    readIndex.store(read + n, std::memory_order_release);
    return n;
}

}  // namespace App
