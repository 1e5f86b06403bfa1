#include "app/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"

namespace App {

namespace {

// About 10 ms at 48 kHz: short enough to keep the lead small, long enough
// that the card's thread wakes rarely.
constexpr int kBufferFrames = 512;

float ClampSample(float s) {
    // A NaN would reach the card as a full-scale click.
    if (std::isnan(s)) return 0.0f;
    return std::clamp(s, -1.0f, 1.0f);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "no sound output (" + reason + ")";
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());

    std::unique_ptr<AudioDevice> self(new AudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioRing::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::OnCardWants;
    wanted.userdata = self.get();
    SDL_AudioSpec granted{};
    // Only the rate may differ: SDL converts anything else, so the callback
    // always sees float stereo in buffers of kBufferFrames.
    self->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (self->device == 0) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    self->rate = granted.freq;
    self->bufferFrames = granted.samples;
    self->leadFrames = std::max(static_cast<std::size_t>(granted.freq) * kLeadMilliseconds / 1000,
                                2 * static_cast<std::size_t>(granted.samples));
    // The device opens paused, so its thread cannot look for the ring before it exists.
    self->ring = std::make_unique<AudioRing>(2 * self->leadFrames);
    return self;
}

AudioDevice::~AudioDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const std::uint64_t silent = SilentFrames();
    if (silent > 0 && rate > 0)
        Engine::Log::Debug("fireworks: the sound ran dry for " + std::to_string(silent * 1000 / rate) +
                           " ms in all while the game fell behind");
}

std::string AudioDevice::Description() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string(driver ? driver : "?") + ", " + std::to_string(rate) + " Hz, " + std::to_string(bufferFrames) +
           "-frame buffer";
}

void AudioDevice::Start() {
    // SDL takes the device's lock for this: the one time, at the start, that
    // the game may wait a moment on the card's thread.
    SDL_PauseAudioDevice(device, 0);
    started = true;
}

std::size_t AudioDevice::Drain(AudioRing& ring, float* out, std::size_t frames) {
    const std::size_t got = ring.Read(out, frames);
    std::transform(out, out + got * AudioRing::kChannels, out, ClampSample);
    std::fill(out + got * AudioRing::kChannels, out + frames * AudioRing::kChannels, 0.0f);
    return frames - got;
}

// The card's thread: no locks, no allocation, no waiting on the game.
void AudioDevice::OnCardWants(void* self, std::uint8_t* stream, int bytes) {
    AudioDevice& card = *static_cast<AudioDevice*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioRing::kChannels);
    const std::size_t silent = Drain(*card.ring, static_cast<float*>(static_cast<void*>(stream)), frames);
    if (silent > 0) card.silentFrames.fetch_add(silent, std::memory_order_relaxed);
}

}  // namespace App
