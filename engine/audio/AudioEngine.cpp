/*
 * Mixes a scene's playing sources and the tails of stopped ones into one stereo float buffer. Each
 * Render works out four target gains per source from volume, mixer group, distance and direction,
 * and hands them to the source's voice with a limit on how fast gains may move. A source that
 * reaches its end is dropped from the list during Render, while a stopped voice can be copied into
 * one of a fixed set of fade slots and mixed towards silence. The lists hold plain pointers, so
 * sources and listeners must be removed before they are destroyed.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

constexpr int kMinOutputRate = 8000;

float Attenuation(const AudioSource& source, float distance) {
    // The floor keeps nearest above zero for the divisions below, and farthest can never be less
    // than nearest.
    const float nearest = std::max(source.minDistance, 1e-4f);
    const float farthest = std::max(source.maxDistance, nearest);
    if (distance <= nearest) return 1.0f;
    if (source.rolloffMode == AudioRolloffMode::LINEAR) {
        // Equal distances would make the linear slope divide by zero, so the sound simply cuts off
        // past nearest.
        if (farthest == nearest) return 0.0f;
        return std::clamp(1.0f - (distance - nearest) / (farthest - nearest), 0.0f, 1.0f);
    }
    // With nearest 1 and farthest 50, a distance of 4 gives 0.25, and from 50 on the gain holds at
    // 0.02 instead of reaching silence.
    return nearest / std::min(distance, farthest);
}

}  // namespace

AudioEngine::AudioEngine(Scene&) {
    // Room for a busy moment up front, so that starting a sound rarely grows the list.
    playing.reserve(64);
}

// The scene destroys its objects before its services, so no source is left to sign out.
AudioEngine::~AudioEngine() = default;

void AudioEngine::SetOutputRate(int framesPerSecond) { outputRate = std::max(framesPerSecond, kMinOutputRate); }

void AudioEngine::Add(AudioSource& source) { playing.push_back(&source); }

// The last entry fills the gap, so removal shifts nothing but does change the order of the list.
void AudioEngine::Remove(AudioSource& source) {
    auto it = std::find(playing.begin(), playing.end(), &source);
    if (it == playing.end()) return;
    *it = playing.back();
    playing.pop_back();
}

// Takes the first free slot, or failing that the one whose absolute gains add up to the least.
void AudioEngine::FadeOut(const detail::AudioVoice& voice, double step) {
    if (voice.Silent()) return;
    std::size_t chosen = 0;
    float quietest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < fades.size(); ++i) {
        if (!fades[i].active) {
            chosen = i;
            break;
        }
        float level = 0.0f;
        for (float gain : fades[i].voice.gains) level += std::abs(gain);
        if (level < quietest) {
            chosen = i;
            quietest = level;
        }
    }
    Fade& slot = fades[chosen];
    slot.voice = voice;
    slot.step = step;
    slot.active = true;
}

void AudioEngine::AddListener(AudioListener& listener) { listeners.push_back(&listener); }

void AudioEngine::RemoveListener(AudioListener& listener) {
    auto it = std::find(listeners.begin(), listeners.end(), &listener);
    if (it != listeners.end()) listeners.erase(it);  // keeps the first-enabled order
}

// Clip frames to advance per output frame: 44100 Hz into 48000 at pitch 1 steps 0.91875. A
// negative pitch counts as 0, and the voice must have a clip.
double AudioEngine::StepFor(const AudioSource& source) const {
    return static_cast<double>(source.voice.clip->Frequency()) / outputRate * std::max(source.pitch, 0.0f);
}

void AudioEngine::TargetGains(const AudioSource& source, float (&target)[4]) const {
    float gain = std::clamp(source.volume, 0.0f, 1.0f);
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup.Get()) gain *= group->EffectiveVolume();
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);

    // 2D: each clip channel to its own side (a mono clip to both).
    const float flat[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The first two gains feed the left output from clip channels 0 and 1, the last two feed the
    // right.
    float placed[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (blend > 0.0f) {
        glm::vec3 earPosition(0.0f);
        glm::quat earRotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (const AudioListener* ear = Listener()) {
            earPosition = ear->GetTransform().Position();
            earRotation = ear->GetTransform().Rotation();
        }
        const glm::vec3 offset = source.GetTransform().Position() - earPosition;
        const float distance = glm::length(offset);
        // Turning the offset into the ear's own frame makes x the sideways part, from -1 to 1
        // after the division. A source right at the ear counts as centred.
        const float side = distance > 1e-6f ? (glm::inverse(earRotation) * offset).x / distance : 0.0f;
        // Equal power: left² + right² stays constant as the source moves around.
        const float angle = (std::clamp(side, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
        const float level = Attenuation(source, distance) * 0.5f;  // the two channels are summed to mono
        // A side of 0 gives a quarter pi, about 0.707 for both ears; a side of 1 gives half pi, so
        // only the right one hears it.
        const float left = std::cos(angle) * level;
        const float right = std::sin(angle) * level;
        placed[0] = placed[1] = left;
        placed[2] = placed[3] = right;
    }
    for (int k = 0; k < 4; ++k) target[k] = gain * ((1.0f - blend) * flat[k] + blend * placed[k]);
}

void AudioEngine::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    // At 48000 frames per second the ramp is 240 frames, so a gain may move by 1/240 per frame.
    const float slew = 1.0f / (kRampSeconds * static_cast<float>(outputRate));

    // The index advances only when a source stays, because on removal the last entry moves into
    // this place and still has to be mixed in this pass.
    for (std::size_t i = 0; i < playing.size();) {
        AudioSource& source = *playing[i];
        float target[4];
        TargetGains(source, target);
        source.voice.loop = source.loop;
        if (source.voice.Mix(out, frames, target, StepFor(source), slew)) {
            ++i;
            continue;
        }
        // A one-shot reached its end. The clip stays referenced, so nothing is freed here.
        source.playing = false;
        source.voice.position = 0.0;
        for (float& gain : source.voice.gains) gain = 0.0f;
        playing[i] = playing.back();
        playing.pop_back();
    }

    const float silence[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (Fade& fade : fades) {
        if (!fade.active) continue;
        // The slot is freed when the clip runs out or the gains reach silence, whichever is first.
        if (!fade.voice.Mix(out, frames, silence, fade.step, slew) || fade.voice.Silent()) fade.active = false;
    }
}

}  // namespace Engine
