#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/SceneService.h"

namespace Engine {

class Scene;
class AudioSource;
class AudioListener;

// The mixer of one scene: scene.Service<AudioEngine>(). Playing sources and
// listeners sign themselves in; the app calls Render from its main loop to
// fill the buffer the sound card drains. Sources advance only as Render mixes
// them: without Render calls (a headless run) a one-shot never reaches its
// end by itself. Main thread only, like the rest of the scene.
class AudioEngine final : public SceneService {
public:
    static constexpr int kDefaultOutputRate = 48000;
    // Starts, stops and volume jumps take about this long, so none clicks.
    static constexpr float kRampSeconds = 0.005f;
    // Sounds that can fade out at once after being stopped; one more cuts
    // the quietest of them short.
    static constexpr std::size_t kFadeSlots = 32;

    explicit AudioEngine(Scene& owner);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int OutputRate() const { return outputRate; }
    // Frames per second of what Render produces (from 8000 up; lower values
    // are raised to it). Takes effect at the next Render.
    void SetOutputRate(int framesPerSecond);

    // Writes `frames` stereo frames (left, right interleaved; 2 * frames
    // floats) to out, replacing what was there: every playing source and
    // every fade-out, mixed, and advances them by as much. Samples are not
    // clipped. Never allocates; does nothing for frames <= 0 or a null out.
    void Render(float* out, int frames);

    std::size_t PlayingCount() const { return playing.size(); }
    // The listener 3D sources are heard from; nullptr when there is none.
    AudioListener* Listener() const { return listeners.empty() ? nullptr : listeners.front(); }

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Fade {
        detail::AudioVoice voice;
        double step = 0.0;
        bool active = false;
    };

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    // Takes over a voice that has stopped and fades it to silence.
    void FadeOut(const detail::AudioVoice& voice, double step);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    double StepFor(const AudioSource& source) const;
    // The gains a playing source should be heard with now.
    void TargetGains(const AudioSource& source, float (&target)[4]) const;

    int outputRate = kDefaultOutputRate;
    std::vector<AudioSource*> playing;
    std::vector<AudioListener*> listeners;
    std::array<Fade, kFadeSlots> fades;
};

}  // namespace Engine
