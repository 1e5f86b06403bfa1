/*
 * Starts and stops one clip on behalf of a source, while the scene's AudioEngine does the mixing.
 * Play fills the source's voice and registers the source with the engine; Stop hands the voice
 * over to fade and unregisters the source. The playing flag tracks that registration, so both
 * methods test it before calling Add or Remove.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

AudioSource::~AudioSource() {
    // OnDisable has normally stopped it already; this covers objects torn down without hooks.
    Stop();
}

void AudioSource::Play() {
    const char* problem = nullptr;
    if (!clip)
        problem = "has no clip";
    else if (clip->Samples() == 0)
        problem = "has an empty clip";
    else if (!IsActiveAndEnabled())
        problem = "is not active and enabled";
    if (problem) {
        Log::Debug("AudioSource on \"" + GetGameObject().Name() + "\" " + problem + "; nothing plays");
        return;
    }
    AudioEngine& engine = GetScene().Service<AudioEngine>();
    // The old sound must reach the engine before the lines below reset the voice it lives in.
    if (playing) engine.FadeOut(voice, engine.StepFor(*this));
    voice.clip = clip;
    voice.position = 0.0;
    voice.loop = loop;
    for (float& gain : voice.gains) gain = 0.0f;
    if (!playing) engine.Add(*this);
    playing = true;
}

void AudioSource::Stop() {
    if (!playing) return;
    AudioEngine& engine = GetScene().Service<AudioEngine>();
    engine.FadeOut(voice, engine.StepFor(*this));
    engine.Remove(*this);
    playing = false;
    voice.position = 0.0;
    for (float& gain : voice.gains) gain = 0.0f;
}

float AudioSource::Time() const {
    if (!playing) return 0.0f;
    return static_cast<float>(voice.position / voice.clip->Frequency());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
