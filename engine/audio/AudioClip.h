#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// How a clip keeps its samples: as given, or in half the memory as 16-bit
// integers (-32767..32767 for -1..1), which is all a sound card plays anyway.
enum class EnSampleFormat { FLOAT, INT16 };

// A sound asset: interleaved PCM (-1..1), one or two channels, at its
// own sample rate. Immutable once made and shared: hold it as
// shared_ptr<const AudioClip>, so a sound still fading out keeps its samples
// alive even after the content that loaded it lets go.
class AudioClip {
public:
    // A clip from interleaved samples. nullptr (and one log line) when the
    // channel count is not 1 or 2, the rate is not positive, or the samples
    // do not make whole frames. INT16 clamps the samples to -1..1.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency, EnSampleFormat format = EnSampleFormat::FLOAT);
    // An INT16 clip from samples already in that form (as a clip's Data16() gave them), taken as
    // they are; refused like Create.
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int frequency);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    // Frames per second (a frame is one sample per channel).
    int Frequency() const { return frequency; }
    // Length in frames.
    int Samples() const { return frames; }
    // Length in seconds.
    float Length() const { return static_cast<float>(frames) / static_cast<float>(frequency); }
    EnSampleFormat Format() const { return format; }
    // Interleaved samples: frame f, channel c is at f * Channels() + c. Data() holds those of a FLOAT
    // clip (empty for INT16), Data16() those of an INT16 clip (empty for FLOAT).
    std::span<const float> Data() const { return samples; }
    std::span<const std::int16_t> Data16() const { return samples16; }
    // Every sample as a float in -1..1, whatever the format: a copy, for tools and checks.
    std::vector<float> Floats() const;

private:
    AudioClip(std::string clipName, std::vector<float> data, int channelCount, int rate, EnSampleFormat sampleFormat);
    AudioClip(std::string clipName, std::vector<std::int16_t> data, int channelCount, int rate);

    std::string name;
    std::vector<float> samples;
    std::vector<std::int16_t> samples16;
    EnSampleFormat format;
    int channels;
    int frequency;
    int frames;
};

}  // namespace Engine
