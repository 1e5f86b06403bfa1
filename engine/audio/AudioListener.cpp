/*
 * Signs a listener in and out of the scene's audio engine, with a flag so that neither happens
 * twice.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"

namespace Engine {

// Keeps the engine from holding a pointer to a destroyed listener.
AudioListener::~AudioListener() { OnDisable(); }

void AudioListener::OnEnable() {
    if (listed) return;
    GetScene().Service<AudioEngine>().AddListener(*this);
    listed = true;
}

void AudioListener::OnDisable() {
    if (!listed) return;
    GetScene().Service<AudioEngine>().RemoveListener(*this);
    listed = false;
}

}  // namespace Engine
