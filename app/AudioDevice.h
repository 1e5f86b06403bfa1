#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/AudioRing.h"

namespace App {

// The sound card. The game renders a little ahead into a ring each frame
// (Feed); the card's own thread takes from the ring and nothing else, so
// neither side ever waits for the other. When the game falls behind, the card
// plays silence for the missing frames rather than repeating old ones, and
// counts them. Only the .cpp knows the backend (SDL2 on the desktop).
class AudioDevice {
public:
    static constexpr int kWantedRate = 48000;
    // How far ahead of the card the game keeps the ring filled.
    static constexpr int kLeadMilliseconds = 50;

    // Opens the default output device for float stereo at kWantedRate or the
    // rate the device prefers, starting SDL's audio on its own so that a
    // missing sound card costs only the sound. nullptr, with a one-line
    // reason in error, when there is no device to play on.
    static std::unique_ptr<AudioDevice> Open(std::string* error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Frames per second the game should render at.
    int Rate() const { return rate; }
    // Frames Feed keeps queued: kLeadMilliseconds, or two of the card's
    // buffers where those are larger, so one request never finds the ring short.
    std::size_t LeadFrames() const { return leadFrames; }
    std::size_t QueuedFrames() const { return ring->Queued(); }
    // Frames of silence the card has played because the ring ran dry.
    std::uint64_t SilentFrames() const { return silentFrames.load(std::memory_order_relaxed); }
    // The backend, its rate and buffer, for the log.
    std::string Description() const;

    // Tops the ring up to LeadFrames: calls render(float* out, int frames),
    // once or twice, to write that many interleaved stereo frames in place.
    // The first call starts the card, so it never begins on an empty ring.
    template <class Render>
    void Feed(Render&& render) {
        const std::size_t queued = ring->Queued();
        if (queued < leadFrames)
            ring->WriteWith(leadFrames - queued,
                            [&](float* out, std::size_t frames) { render(out, static_cast<int>(frames)); });
        if (!started) Start();
    }

    // What the card's thread does with each buffer it must fill: the frames
    // the ring holds, clamped to [-1, 1], then silence for the rest. Returns
    // the frames of silence added.
    static std::size_t Drain(AudioRing& ring, float* out, std::size_t frames);

private:
    AudioDevice() = default;
    void Start();
    static void OnCardWants(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device = 0;
    int rate = 0;
    int bufferFrames = 0;
    std::size_t leadFrames = 0;
    bool started = false;
    std::unique_ptr<AudioRing> ring;
    std::atomic<std::uint64_t> silentFrames{0};
};

}  // namespace App
