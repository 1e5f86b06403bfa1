#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency) {
    const char* problem = nullptr;
    if (channels != 1 && channels != 2)
        problem = "channel count is not 1 or 2";
    else if (frequency <= 0)
        problem = "sample rate is not positive";
    else if (samples.size() % static_cast<std::size_t>(channels) != 0)
        problem = "samples do not make whole frames";
    if (problem) {
        Log::Debug("AudioClip \"" + name + "\" refused: " + problem);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

AudioClip::AudioClip(std::string clipName, std::vector<float> data, int channelCount, int rate)
    : name(std::move(clipName)),
      samples(std::move(data)),
      channels(channelCount),
      frequency(rate),
      frames(static_cast<int>(samples.size() / static_cast<std::size_t>(channelCount))) {}

}  // namespace Engine
