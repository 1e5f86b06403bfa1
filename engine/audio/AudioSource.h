#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

// How a 3D source fades between minDistance and maxDistance.
enum class AudioRolloffMode : std::uint8_t {
    LOGARITHMIC = 0,  // minDistance / distance, held from maxDistance on (the way real sound falls off)
    LINEAR = 1,       // straight down from full at minDistance to silence at maxDistance
};

// Plays a clip from its object. The scene's AudioEngine mixes it while it
// plays: through its mixer group, and for spatialBlend above 0 placed around
// the AudioListener. A one-shot stops by itself at its clip's end; a looping
// one plays until stopped. Disabling or destroying a playing source stops it
// (with the same short fade as Stop).
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;       // what Play plays; none by default
    Ref<AudioMixerGroup> outputAudioMixerGroup;  // empty (the default): straight to the output, unchanged
    bool loop = false;
    float volume = 1.0f;        // 0..1, clamped when mixed
    float pitch = 1.0f;         // playback speed, 1 = as recorded; below 0 counts as 0
    float spatialBlend = 0.0f;  // 0: 2D, heard as recorded; 1: 3D, panned and attenuated; between: a blend
    float minDistance = 1.0f;   // 3D: full volume up to this distance (world units)
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::LOGARITHMIC;

    // Plays `clip` from its start, fading in over a few milliseconds; a sound
    // this source was already playing fades out meanwhile. Nothing plays (one
    // log line) without a clip, with an empty clip, or while the source is
    // not active and enabled.
    void Play();
    // Fades out over a few milliseconds; IsPlaying() is false at once. Does
    // nothing when not playing.
    void Stop();
    bool IsPlaying() const { return playing; }
    // How far into the clip playback is, in seconds; 0 when not playing.
    float Time() const;

    void OnDisable() override;

private:
    friend class AudioEngine;

    detail::AudioVoice voice;
    bool playing = false;
};

}  // namespace Engine
