#include "game/stages/RocketLaunch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioListener.h"
#include "engine/camera/CameraKick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/BurstAcoustics.h"
#include "game/stages/Crowd.h"
#include "game/stages/ExplosionSetter.h"

namespace Fireworks {

namespace {

// A volley's copies wander only this share of the scatter, so that their
// spacing, not chance, decides how far apart they are.
constexpr float kVolleyJitter = 0.3f;

// How often the end of a flight looks for sparks still alive.
constexpr float kSparkPoll = 1.0f / 30.0f;

// Where the scene hears from: its listener, else the origin (as the mixer does).
glm::vec3 ListenerPosition(const Engine::Scene& scene) {
    const auto* listener = scene.FindFirstObjectOfType<Engine::AudioListener>();
    return listener ? listener->GetTransform().Position() : glm::vec3(0.0f);
}

void PlayAfter(Engine::Scene& scene, float delay, const std::string& group, float volume) {
    if (volume < 0.02f) return;
    Engine::Tweens::NewSequence(scene).AppendInterval(delay).AppendCallback([group, volume] {
        // The sound under the key itself when the scene has one; else a member of
        // the group of that key, so that bursts in a row do not all sound alike.
        Engine::Ref<Engine::AudioSource> played = Tamber::Audio::AudioManager::Play(group);
        if (!played) played = Tamber::Audio::AudioManager::PlayRandom(group);
        if (Engine::AudioSource* source = played.Get()) source->volume = volume;
    });
}

}  // namespace

void RocketLaunch::Launch(std::function<void()> _onComplete) {
    const auto* model = GetGameObject().GetComponent<FireworkCraftingData>();
    fillings = model ? model->GetAllFillingData() : std::vector<FillingData>{};
    fillingIndex = 0;
    pendingCopies = 0;
    bursts.clear();
    Tamber::Audio::AudioManager::Play(flySound);
    for (const auto& effect : flightEffects)
        if (effect) effect->Play();

    // The flight ends with the rocket: one removed by someone else has no flight left to report.
    Engine::Sequence flight = Engine::Tweens::NewSequence(*this);
    flight.AppendInterval(startDelay);
    flight.Append(Engine::Tweens::MoveY(GetTransform(), takeOffAltitude, takeOffTime));
    flight.AppendCallback([this] { ReachTop(); });
    // One burst per filling, timeBetweenExplosion apart; a firework without fillings still bursts nothing once.
    const std::size_t rounds = std::max<std::size_t>(fillings.size(), 1);
    for (std::size_t i = 0; i < rounds; ++i) {
        if (i > 0) flight.AppendInterval(timeBetweenExplosion);
        flight.AppendCallback([this] { BurstCurrentFilling(); });
    }
    flight.AppendCallback([this, done = std::move(_onComplete)]() mutable {
        WaitForLastSpark(std::move(done), GetScene().GetTime().time);
    });
}

void RocketLaunch::WaitForLastSpark(std::function<void()> _onComplete, double _since) {
    // One looping check for the whole wait: the frames while the last sparks burn allocate nothing.
    auto done = std::make_shared<std::function<void()>>(std::move(_onComplete));
    sparkWatch = Engine::Tweens::NewSequence(*this)
                     .AppendInterval(kSparkPoll)
                     .AppendCallback([this, done, since = _since] { CheckLastSpark(done, since); })
                     .SetLoops(-1);
}

void RocketLaunch::CheckLastSpark(const std::shared_ptr<std::function<void()>>& _onComplete, double _since) {
    std::erase_if(bursts, [](const Engine::Ref<Engine::GameObject>& burst) { return !burst; });
    const bool timedOut = GetScene().GetTime().time - _since >= static_cast<double>(finishTimeout);
    if ((pendingCopies > 0 || !bursts.empty()) && !timedOut) return;
    sparkWatch.Kill(false);
    Engine::Tweens::NewSequence(*this).AppendInterval(delayShowFinishMenu).AppendCallback([this, done = _onComplete] {
        GetScene().Destroy(GetGameObject());
        if (*done) (*done)();
    });
}

void RocketLaunch::ReachTop() {
    for (const auto& effect : flightEffects) {
        if (!effect) continue;
        // The smoke stays in the sky where it was made and goes when it has faded.
        effect->GetTransform().SetParent(nullptr, true);
        effect->Stop();
        effect->stopAction = Engine::EnStopAction::DESTROY;
    }
    flightEffects.clear();
    GetGameObject().SetActive(false);
}

void RocketLaunch::BurstCurrentFilling() {
    if (fillingIndex >= fillings.size()) return;
    const FillingData filling = fillings[fillingIndex];
    ++fillingIndex;
    const int copies = filling.useExplosionNumber ? filling.explosionNumber : 1;
    if (copies <= 0) return;
    if (copies == 1) {
        SpawnExplosion(filling);
        return;
    }
    // A volley: side by side across the sky, in a random order, each a little after the one before.
    Engine::Random& random = GetScene().GetRandom();
    std::vector<int> order(static_cast<std::size_t>(copies));
    for (int i = 0; i < copies; ++i) order[static_cast<std::size_t>(i)] = i;
    for (std::size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1))]);
    const glm::vec3 top = GetTransform().Position();
    Engine::Sequence volley = Engine::Tweens::NewSequence(*this);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const float across = (static_cast<float>(order[k]) - 0.5f * static_cast<float>(copies - 1)) * volleySpread;
        // Alternately high and low, so neighbours overlap less on a narrow screen.
        const float rise = (order[k] % 2 == 0 ? 1.0f : -0.5f) * volleyRise * random.Range(0.6f, 1.0f);
        const glm::vec3 jitter = random.InsideUnitSphere();
        const glm::vec3 at = top + glm::vec3(across, rise, 0.0f) + jitter * (kVolleyJitter * scatter);
        if (k == 0) {
            SpawnAt(filling, at);
            continue;
        }
        volley.AppendInterval(random.Range(volleyStaggerMin, volleyStaggerMax));
        ++pendingCopies;
        volley.AppendCallback([this, filling, at] {
            --pendingCopies;
            SpawnAt(filling, at);
        });
    }
}

void RocketLaunch::SpawnExplosion(const FillingData& _fillingData) {
    glm::vec3 position = GetTransform().Position();
    if (_fillingData.useExplosionNumber && _fillingData.explosionNumber > 1)
        position += GetScene().GetRandom().InsideUnitSphere() * scatter;
    SpawnAt(_fillingData, position);
}

void RocketLaunch::SpawnAt(const FillingData& _fillingData, const glm::vec3& _position) {
    const Engine::ObjectTemplate* form = nullptr;
    if (_fillingData.useExplosionForm) {
        form = _fillingData.explosionForm;
    } else if (const CupData* cup = defaultExplosionPrefab.Get()) {
        form = cup->GetObjectData();
    }
    if (!form) {
        // Nothing bursts, but the charge still goes off.
        SendSound(GetGameObject(), _position);
        return;
    }
    Engine::GameObject& copy = form->Spawn(GetScene(), _position, GetTransform().Rotation(), nullptr);
    glm::vec3 colour(1.0f);
    if (auto* setter = copy.GetComponent<ExplosionSetter>()) {
        setter->SetData(_fillingData);
        if (const Engine::ParticleSystem* stars = setter->particle.Get()) colour = glm::vec3(stars->startColor.max);
    }
    // The break's light, as strong as the break is big and bright, fading with the stars' first glow.
    const float strength = BreakStrength(copy);
    GetScene().Service<Engine::BreakFlashes>().Add(_position, glm::min(colour, glm::vec3(1.0f)),
                                                   std::min(strength, 1.5f), 1.6f);
    if (strength >= kickFrom) GetScene().Service<Engine::CameraKick>().Kick(strength / kickFrom * 0.5f);
    bursts.emplace_back(&copy);
    SendSound(copy, _position);
}

void RocketLaunch::SendSound(const Engine::GameObject& _burst, const glm::vec3& _position) {
    Engine::Scene& scene = GetScene();
    const BurstAcoustics fallback;
    const BurstAcoustics* found = scene.FindFirstObjectOfType<BurstAcoustics>();
    const BurstAcoustics& area = found ? *found : fallback;
    const glm::vec3 ears = ListenerPosition(scene);
    const float distance = glm::distance(_position, ears);
    const float delay = distance / kSpeedOfSound;
    // Quieter with distance, and the air takes the highs: past the middle of
    // the area's near and far distances only the dull sound is left.
    const float level = std::clamp(area.nearDistance / std::max(distance, 1.0f), 0.25f, 1.0f);
    const bool dull = distance > 0.5f * (area.nearDistance + area.farDistance);
    PlayAfter(scene, delay, dull ? distantSound : explosionSound, level);
    if (const Engine::Transform* hills = area.echoFrom.Get()) {
        const glm::vec3 from = hills->Position();
        const float path = glm::distance(_position, from) + glm::distance(from, ears);
        PlayAfter(scene, path / kSpeedOfSound, distantSound, level * area.echoVolume);
    }
    if (Crowd* crowd = area.crowd.Get()) {
        const float strength = &_burst == &GetGameObject() ? 0.0f : BreakStrength(_burst);
        Engine::Ref<Crowd> listener(crowd);
        Engine::Tweens::NewSequence(scene)
            .AppendInterval(SoundDelay(_position, crowd->GetTransform().Position()))
            .AppendCallback([listener, strength] {
                if (listener) listener->Hear(strength);
            });
    }
}

}  // namespace Fireworks
