/*
 * Drives a ring buffer of stereo float frames through its copying calls, Write and Read, and
 * through WriteWith, which lets the caller fill the ring's own memory. Counts are in frames, while
 * the vectors hold two samples per frame. Numbered frames from one helper go in, and what comes
 * out is compared with the same numbering, first on one thread against known capacities and a
 * plain queue, then between a producer and a consumer thread. The ring may accept or return less
 * than asked, so callers advance by the returned count.
 */
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/AudioRing.h"

namespace {

using App::AudioRing;

// Frame n carries (n, -n - 0.5), so a lost, repeated or swapped frame or
// channel shows.
std::vector<float> Frames(std::size_t first, std::size_t count) {
    std::vector<float> out;
    for (std::size_t n = first; n < first + count; ++n) {
        out.push_back(static_cast<float>(n));
        // The half keeps the two channels apart even at frame 0, which is (0, -0.5); frame 3 is
        // (3, -3.5).
        out.push_back(-static_cast<float>(n) - 0.5f);
    }
    return out;
}

TEST(AudioRing, HoldsAtLeastWhatWasAskedInAPowerOfTwo) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {1, 1}, {5, 8}, {8, 8}, {9, 16}, {4800, 8192}};
    for (const auto& [asked, capacity] : cases) EXPECT_EQ(AudioRing(asked).Capacity(), capacity) << asked;
}

TEST(AudioRing, TakesNoMoreThanItHoldsAndGivesNoMoreThanItHas) {
    AudioRing ring(8);
    // Room for 12 frames, more than the ring holds, filled with a marker value so that a stray
    // write shows.
    std::vector<float> out(2 * 12, 7.0f);
    EXPECT_EQ(ring.Read(out.data(), 4), 0u);
    EXPECT_EQ(out, std::vector<float>(2 * 12, 7.0f)) << "an empty ring writes nothing";

    const std::vector<float> in = Frames(0, 11);
    // Of 11 frames offered the first 8 fit; the other three are refused and nothing already queued
    // is overwritten.
    EXPECT_EQ(ring.Write(in.data(), 11), 8u);
    EXPECT_EQ(ring.Queued(), 8u);
    EXPECT_EQ(ring.Space(), 0u);
    EXPECT_EQ(ring.Write(in.data(), 1), 0u);
    int pieces = 0;
    EXPECT_EQ(ring.WriteWith(3, [&](float*, std::size_t) { ++pieces; }), 0u);
    EXPECT_EQ(pieces, 0) << "a full ring asks for nothing";

    EXPECT_EQ(ring.Read(out.data(), 12), 8u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 16), Frames(0, 8));
    EXPECT_EQ(out[16], 7.0f) << "nothing past what was read is touched";
    EXPECT_EQ(ring.Queued(), 0u);
    EXPECT_EQ(ring.Space(), 8u);
}

// Uneven writes and reads against a plain queue, long enough for the ring's
// start to pass every slot several times.
TEST(AudioRing, PartialWritesAndReadsWrapAroundInOrder) {
    AudioRing ring(8);
    std::deque<float> model;
    std::size_t next = 0;
    // The amounts overfill and overdrain on purpose. One round moves 52 frames and leaves the ring
    // empty, so four rounds move 208, or 26 times round its 8 slots.
    const std::pair<std::size_t, std::size_t> steps[] = {{5, 3}, {7, 2}, {1, 6}, {8, 8}, {3, 1}, {6, 4}, {2, 9},
                                                         {4, 0}, {9, 5}, {1, 1}, {7, 7}, {5, 2}, {3, 8}};
    for (int round = 0; round < 4; ++round) {
        for (const auto& [toWrite, toRead] : steps) {
            const std::vector<float> in = Frames(next, toWrite);
            const std::size_t written = ring.Write(in.data(), toWrite);
            // The queue holds samples, hence the halving. In the second step 2 frames are queued
            // and 7 offered, so 6 go in.
            EXPECT_EQ(written, std::min(toWrite, 8 - model.size() / 2));
            model.insert(model.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(2 * written));
            // Only accepted frames count, so refused ones are offered again and the numbering has
            // no gaps.
            next += written;
            ASSERT_EQ(ring.Queued(), model.size() / 2);

            std::vector<float> out(2 * toRead);
            const std::size_t read = ring.Read(out.data(), toRead);
            // Must stop the test on a mismatch, since a longer read would pop from an empty queue
            // below.
            ASSERT_EQ(read, std::min(toRead, model.size() / 2));
            for (std::size_t i = 0; i < 2 * read; ++i) {
                ASSERT_EQ(out[i], model.front()) << "round " << round << ", frame " << i / 2;
                model.pop_front();
            }
        }
    }
}

TEST(AudioRing, WritesInPlaceInTwoPiecesWhereItWraps) {
    AudioRing ring(8);
    std::vector<float> scratch(2 * 6);
    const std::vector<float> lead = Frames(0, 6);
    // Six frames in and out again leave the ring empty with its next write at slot 6: two slots
    // remain before the end, and the other three frames go to the start.
    ring.Write(lead.data(), 6);
    ring.Read(scratch.data(), 6);

    std::vector<std::size_t> pieces;
    std::size_t next = 100;
    const std::size_t written = ring.WriteWith(5, [&](float* out, std::size_t frames) {
        pieces.push_back(frames);
        const std::vector<float> part = Frames(next, frames);
        std::copy(part.begin(), part.end(), out);
        next += frames;
    });
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(pieces, (std::vector<std::size_t>{2, 3}));
    std::vector<float> out(2 * 5);
    ASSERT_EQ(ring.Read(out.data(), 5), 5u);
    EXPECT_EQ(out, Frames(100, 5));
}

// The game's thread and the sound card's, as in the program but flat out,
// through a ring small enough to be full or empty most of the time.
TEST(AudioRing, EveryFrameCrossesThreadsOnceAndInOrder) {
    constexpr std::size_t kTotal = std::size_t{1} << 20;  // frame numbers stay exact in a float
    AudioRing ring(64);
    std::atomic<bool> finished{false};

    std::thread producer([&] {
        std::size_t sent = 0, chunk = 0;
        std::vector<float> in;
        while (sent < kTotal) {
            const std::size_t want = std::min(1 + chunk++ % 37, kTotal - sent);
            std::size_t written = 0;
            // The counter was just advanced, so odd chunks are written in place and even ones
            // copied, which mixes both ways of writing in one stream.
            if (chunk % 2 == 0) {
                in = Frames(sent, want);
                written = ring.Write(in.data(), want);
            } else {
                // The callable keeps its own frame number, so a second piece after the wrap
                // carries on from the first while sent waits for the accepted total.
                written = ring.WriteWith(want, [&, at = sent](float* out, std::size_t frames) mutable {
                    for (std::size_t i = 0; i < frames; ++i, ++at) {
                        out[2 * i] = static_cast<float>(at);
                        out[2 * i + 1] = -static_cast<float>(at) - 0.5f;
                    }
                });
            }
            sent += written;
            if (written == 0) std::this_thread::yield();
        }
        // Stored after the last write with release order, so a consumer that sees it also sees
        // every frame written.
        finished.store(true, std::memory_order_release);
    });

    std::size_t received = 0, chunk = 0, wrong = 0, firstWrong = 0;
    std::vector<float> out(2 * 53);
    while (received < kTotal) {
        // Asks for 1 to 53 frames, as many as the buffer holds; the writer's cycle is 37, so the
        // chunk borders keep shifting against each other.
        const std::size_t read = ring.Read(out.data(), 1 + chunk++ % 53);
        for (std::size_t i = 0; i < read; ++i, ++received) {
            const bool expected =
                out[2 * i] == static_cast<float>(received) && out[2 * i + 1] == -static_cast<float>(received) - 0.5f;
            if (expected) continue;
            if (wrong == 0) firstWrong = received;
            ++wrong;
        }
        if (read > 0) continue;
        // A ring that lost frames would otherwise leave this loop waiting for ever.
        if (finished.load(std::memory_order_acquire) && ring.Queued() == 0) break;
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(wrong, 0u) << "the first out of place was frame " << firstWrong;
    EXPECT_EQ(ring.Queued(), 0u);
}

}  // namespace
