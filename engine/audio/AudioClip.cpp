#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency, EnSampleFormat format) {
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
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency, format));
}

AudioClip::AudioClip(std::string clipName, std::vector<float> data, int channelCount, int rate,
                     EnSampleFormat sampleFormat)
    : name(std::move(clipName)),
      format(sampleFormat),
      channels(channelCount),
      frequency(rate),
      frames(static_cast<int>(data.size() / static_cast<std::size_t>(channelCount))) {
    if (format == EnSampleFormat::FLOAT) {
        samples = std::move(data);
        return;
    }
    samples16.resize(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        samples16[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> AudioClip::Floats() const {
    if (format == EnSampleFormat::FLOAT) return samples;
    std::vector<float> out(samples16.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(samples16[i]) * (1.0f / 32767.0f);
    return out;
}

}  // namespace Engine
