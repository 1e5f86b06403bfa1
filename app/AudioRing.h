#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

namespace App {

// Stereo float frames (left, right interleaved) passed from one producer
// thread (the game) to one consumer thread (the sound card's callback) without
// locks: each side owns one index and publishes it with a release store, so a
// side sees the other's frames or room only once they are really there.
// Allocates only when constructed.
//
// Frames written: Write/WriteWith and Space belong to the producer. Frames
// read: Read belongs to the consumer. Queued may be asked from either.
class AudioRing {
public:
    static constexpr int kChannels = 2;

    // Room for at least `minFrames` frames: the next power of two, so that an
    // index wraps with a mask and the running counters may overflow freely.
    explicit AudioRing(std::size_t minFrames);
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    std::size_t Capacity() const { return capacity; }
    // Frames written and not yet read.
    std::size_t Queued() const;
    std::size_t Space() const { return capacity - Queued(); }

    // Appends up to `count` frames from `frames` (2 * count floats); returns
    // how many fitted.
    std::size_t Write(const float* frames, std::size_t count);

    // Appends up to `count` frames produced in place: calls
    // fill(float* out, std::size_t frames) once or, where the ring wraps,
    // twice, each call filling `frames` frames of it. Returns the total.
    template <class Fill>
    std::size_t WriteWith(std::size_t count, Fill&& fill) {
        const std::size_t write = writeIndex.load(std::memory_order_relaxed);
        // Acquire: the consumer has finished copying out the room it hands back.
        const std::size_t read = readIndex.load(std::memory_order_acquire);
        const std::size_t n = std::min(count, capacity - (write - read));
        const std::size_t at = write & mask;
        const std::size_t first = std::min(n, capacity - at);
        if (first > 0) fill(samples.get() + at * kChannels, first);
        if (n > first) fill(samples.get(), n - first);
        writeIndex.store(write + n, std::memory_order_release);
        return n;
    }

    // Takes up to `count` frames into `out` (2 * count floats), oldest first;
    // returns how many there were.
    std::size_t Read(float* out, std::size_t count);

private:
    static_assert(std::atomic<std::size_t>::is_always_lock_free, "the sound card's thread must never block");

    std::size_t capacity;
    std::size_t mask;
    std::unique_ptr<float[]> samples;
    // Running frame counts, never reduced to the ring's size; apart, so the
    // two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> writeIndex{0};
    alignas(64) std::atomic<std::size_t> readIndex{0};
};

}  // namespace App
