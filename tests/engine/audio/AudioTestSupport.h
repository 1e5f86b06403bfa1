#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/SceneFixture.h"

namespace AudioTesting {

using ClipPtr = std::shared_ptr<const Engine::AudioClip>;

constexpr int kRate = Engine::AudioEngine::kDefaultOutputRate;
// Frames a full-scale start or stop takes at the output rate.
constexpr int kRampFrames = static_cast<int>(Engine::AudioEngine::kRampSeconds * kRate);
// The largest change a ramping gain makes from one frame to the next.
constexpr float kSlew = 1.0f / static_cast<float>(kRampFrames);

inline ClipPtr Constant(float value, int frames, int rate = kRate) {
    return Engine::AudioClip::Create("constant", std::vector<float>(static_cast<std::size_t>(frames), value), 1, rate);
}

// `periods` whole periods of a full-scale cosine, `period` clip frames each.
// It starts on its peak, so a loop seam that drops or repeats a frame shows.
inline ClipPtr Cosine(int period, int periods, int rate = kRate) {
    std::vector<float> samples(static_cast<std::size_t>(period * periods));
    for (std::size_t f = 0; f < samples.size(); ++f)
        samples[f] = static_cast<float>(std::cos(2.0 * std::numbers::pi * static_cast<double>(f) / period));
    return Engine::AudioClip::Create("cosine", std::move(samples), 1, rate);
}

// Stereo frames (left, right interleaved) as the app receives them.
struct Stereo {
    std::vector<float> samples;
    int Frames() const { return static_cast<int>(samples.size() / 2); }
    float Left(int frame) const { return samples[2 * static_cast<std::size_t>(frame)]; }
    float Right(int frame) const { return samples[2 * static_cast<std::size_t>(frame) + 1]; }
    // The largest jump between neighbouring frames on either channel.
    float MaxStep() const {
        float worst = 0.0f;
        for (int f = 1; f < Frames(); ++f)
            worst = std::max({worst, std::abs(Left(f) - Left(f - 1)), std::abs(Right(f) - Right(f - 1))});
        return worst;
    }
    float MaxAbs(int from = 0) const {
        float worst = 0.0f;
        for (std::size_t i = 2 * static_cast<std::size_t>(from); i < samples.size(); ++i)
            worst = std::max(worst, std::abs(samples[i]));
        return worst;
    }
    // Appends another render, so that a check can span the boundary between two.
    Stereo& operator+=(const Stereo& next) {
        samples.insert(samples.end(), next.samples.begin(), next.samples.end());
        return *this;
    }
};

class AudioFixture : public TestSupport::SceneFixture {
protected:
    Engine::AudioEngine& Mix() { return scene->Service<Engine::AudioEngine>(); }

    // Renders into a buffer that starts out full of garbage, so that a
    // Render that forgets to overwrite shows.
    Stereo Render(int frames) {
        Stereo out{std::vector<float>(2 * static_cast<std::size_t>(frames), 123.0f)};
        Mix().Render(out.samples.data(), frames);
        return out;
    }

    Engine::AudioSource& Source(ClipPtr clip, bool loop = false, glm::vec3 position = glm::vec3(0.0f)) {
        auto& object = Create("source");
        object.GetTransform().SetPosition(position);
        auto& source = object.AddComponent<Engine::AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
};

}  // namespace AudioTesting
