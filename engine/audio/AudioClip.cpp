/*
 * Checks raw PCM and turns it into clips holding either floats or 16-bit integers. Both factories
 * run the same check before calling a private constructor, because the constructors divide by the
 * channel count without testing it. The format decides which of the two sample vectors is filled;
 * the other stays empty.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Why samples cannot make a clip; none when they can.
bool Refused(const std::string& name, std::size_t samples, int channels, int frequency) {
    const char* problem = nullptr;
    // The channel test comes first so that the modulo below never divides by zero. An empty sample
    // list passes and gives a clip of 0 frames.
    if (channels != 1 && channels != 2)
        problem = "channel count is not 1 or 2";
    else if (frequency <= 0)
        problem = "sample rate is not positive";
    else if (samples % static_cast<std::size_t>(channels) != 0)
        problem = "samples do not make whole frames";
    if (problem) Log::Debug("AudioClip \"" + name + "\" refused: " + problem);
    return problem != nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency, EnSampleFormat format) {
    if (Refused(name, samples.size(), channels, frequency)) return nullptr;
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
    // The clamp keeps the product in 16-bit range: 1.5 is stored as 32767, and 0.5 gives 16383.5,
    // which lround takes to 16384.
    for (std::size_t i = 0; i < data.size(); ++i)
        samples16[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int frequency) {
    if (Refused(name, samples.size(), channels, frequency)) return nullptr;
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

// Members initialise in declaration order, so samples16 already holds the data when frames reads
// its size: 8 samples in 2 channels make 4 frames.
AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> data, int channelCount, int rate)
    : name(std::move(clipName)),
      samples16(std::move(data)),
      format(EnSampleFormat::INT16),
      channels(channelCount),
      frequency(rate),
      frames(static_cast<int>(samples16.size() / static_cast<std::size_t>(channelCount))) {}

std::vector<float> AudioClip::Floats() const {
    if (format == EnSampleFormat::FLOAT) return samples;
    std::vector<float> out(samples16.size());
    // The inverse of the scale used when converting from floats; the rounding done there is not
    // recovered.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(samples16[i]) * (1.0f / 32767.0f);
    return out;
}

}  // namespace Engine
