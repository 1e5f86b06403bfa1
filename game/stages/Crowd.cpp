/*
 * Turns the bursts a crowd hears into cheers and "oohs". Hear adds each break's strength to a
 * level that fades exponentially with scene time, and a high enough level queues a delayed
 * callback that runs Cheer and perhaps Ooh. The level is stored only as its value at the last
 * break and the time of it, so nothing needs a per-frame update.
 */
#include "game/stages/Crowd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

float BreakStrength(const Engine::GameObject& _burst) {
    float strength = 0.0f;
    for (const Engine::ParticleSystem* fx : _burst.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        // A lone flash is the break's light, not its stars.
        if (fx->maxParticles <= 1) continue;
        const glm::vec4& colour = fx->startColor.max;
        const float brightness = std::max({colour.r, colour.g, colour.b});
        // For example, 200 particles of size 0.5 at brightness 1 add 100, which the final division
        // turns into 1.0.
        strength += static_cast<float>(fx->maxParticles) * fx->startSize.max * brightness;
    }
    return strength / 100.0f;
}

float Crowd::Excitement() const {
    const double since = GetScene().GetTime().time - heardAt;
    return excitement * std::exp(-static_cast<float>(since) / memory);
}

void Crowd::Hear(float _strength) {
    // Written as a negated test so that NaN is turned away along with zero and negative strengths.
    if (!(_strength > 0.0f)) return;
    // Excitement() measures from the old heardAt, so it must be read before heardAt moves on.
    excitement = Excitement() + _strength;
    heardAt = GetScene().GetTime().time;
    if (excitement < cheerAt) return;
    const float volume = std::clamp(excitement / fullCheer, 0.2f, 1.0f);
    const bool oohNow = excitement >= oohAt && heardAt - lastOoh >= oohRest;
    // Claimed when queued, not when played, so a break within the reaction time cannot queue a
    // second "ooh".
    if (oohNow) lastOoh = heardAt;
    Engine::Tweens::NewSequence(*this).AppendInterval(reactionTime).AppendCallback([this, volume, oohNow] {
        Cheer(volume);
        if (oohNow) Ooh();
    });
}

void Crowd::Cheer(float volume) {
    // One cheer swells with a volley rather than a cheer per break.
    const double now = GetScene().GetTime().time;
    // The window runs from the cheer's start; later breaks can raise its volume but do not extend
    // it.
    if (now - cheeredAt < static_cast<double>(memory)) {
        if (volume > cheerVolume) {
            cheerVolume = volume;
            if (Engine::AudioSource* playing = cheering.Get()) playing->volume = volume;
        }
        return;
    }
    cheeredAt = now;
    cheering = AudioManager::PlayRandom(cheerGroup);
    if (Engine::AudioSource* source = cheering.Get()) source->volume = volume;
    cheerVolume = volume;
    ++cheers;
}

void Crowd::Ooh() {
    if (Engine::AudioSource* source = AudioManager::Play(oohKey).Get()) source->volume = 0.9f;
    ++oohs;
}

}  // namespace Fireworks
