#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A sound asset: interleaved float PCM (-1..1), one or two channels, at its
// own sample rate. Immutable once made and shared: hold it as
// shared_ptr<const AudioClip>, so a sound still fading out keeps its samples
// alive even after the content that loaded it lets go.
class AudioClip {
public:
    // A clip from interleaved samples. nullptr (and one log line) when the
    // channel count is not 1 or 2, the rate is not positive, or the samples
    // do not make whole frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    // Frames per second (a frame is one sample per channel).
    int Frequency() const { return frequency; }
    // Length in frames.
    int Samples() const { return frames; }
    // Length in seconds.
    float Length() const { return static_cast<float>(frames) / static_cast<float>(frequency); }
    // Interleaved samples: frame f, channel c is at f * Channels() + c.
    std::span<const float> Data() const { return samples; }

private:
    AudioClip(std::string clipName, std::vector<float> data, int channelCount, int rate);

    std::string name;
    std::vector<float> samples;
    int channels;
    int frequency;
    int frames;
};

}  // namespace Engine
