#pragma once

#include <cstdint>

namespace App::Web {

// How much sound to render each frame for the browser's audio worklet. The
// worklet plays what it was sent and reports how many frames it has played;
// the game keeps about kLeadMilliseconds queued ahead of it, rendering only
// the difference, so a late frame is made up by the next one and a long
// stall (a hidden tab) never floods the queue.
class AudioQueue {
public:
    static constexpr int kLeadMilliseconds = 100;

    explicit AudioQueue(int framesPerSecond) : rate(framesPerSecond) {}

    int Rate() const { return rate; }
    std::int64_t LeadFrames() const { return static_cast<std::int64_t>(rate) * kLeadMilliseconds / 1000; }
    // The worklet's report: frames played so far (never goes back).
    void Played(std::int64_t framesPlayed);
    std::int64_t Queued() const { return sent - played; }
    // Frames to render and send now; call Sent with what was sent.
    int FramesWanted() const;
    void Sent(int frames) { sent += frames; }

private:
    int rate;
    std::int64_t sent = 0;
    std::int64_t played = 0;
};

}  // namespace App::Web
