#include "game/stages/RocketLaunch.h"

#include <algorithm>
#include <utility>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/ExplosionSetter.h"

namespace Fireworks {

namespace {
constexpr const char* EXPLOSION_SOUND = "Explosion";
}

void RocketLaunch::Launch(std::function<void()> _onComplete) {
    const auto* model = GetGameObject().GetComponent<FireworkCraftingData>();
    fillings = model ? model->GetAllFillingData() : std::vector<FillingData>{};
    fillingIndex = 0;
    Tamber::Audio::AudioManager::Play(flySound);
    for (const auto& effect : flightEffects)
        if (effect) effect->Play();

    Engine::Ref<RocketLaunch> self(this);
    Engine::Sequence flight = Engine::Tweens::NewSequence(GetScene());
    flight.AppendInterval(startDelay);
    flight.Append(Engine::Tweens::MoveY(GetTransform(), takeOffAltitude, takeOffTime));
    flight.AppendCallback([self] {
        if (self) self->ReachTop();
    });
    // One [burst, interval] per filling; a firework without fillings still waits one interval.
    const std::size_t rounds = std::max<std::size_t>(fillings.size(), 1);
    for (std::size_t i = 0; i < rounds; ++i) {
        flight.AppendCallback([self] {
            if (self) self->BurstCurrentFilling();
        });
        flight.AppendInterval(timeBetweenExplosion);
    }
    flight.AppendInterval(delayShowFinishMenu);
    flight.AppendCallback([self, done = std::move(_onComplete)] {
        // A rocket removed by someone else has no flight left to report.
        if (!self) return;
        self->GetScene().Destroy(self->GetGameObject());
        if (done) done();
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
    // The sound under the key itself when the scene has one; else a member of
    // the group of that key, so that bursts in a row do not all sound alike.
    if (!Tamber::Audio::AudioManager::Play(EXPLOSION_SOUND)) Tamber::Audio::AudioManager::PlayRandom(EXPLOSION_SOUND);
    const FillingData filling = fillings[fillingIndex];
    const int copies = filling.useExplosionNumber ? filling.explosionNumber : 1;
    for (int i = 0; i < copies; ++i) SpawnExplosion(filling);
    ++fillingIndex;
}

void RocketLaunch::SpawnExplosion(const FillingData& _fillingData) {
    const Engine::ObjectTemplate* form = nullptr;
    if (_fillingData.useExplosionForm) {
        form = _fillingData.explosionForm;
    } else if (const CupData* cup = defaultExplosionPrefab.Get()) {
        form = cup->GetObjectData();
    }
    if (!form) return;
    const Engine::Transform& rocket = GetTransform();
    glm::vec3 position = rocket.Position();
    if (_fillingData.useExplosionNumber && _fillingData.explosionNumber > 1)
        position += GetScene().GetRandom().InsideUnitSphere() * scatter;
    Engine::GameObject& copy = form->Spawn(GetScene(), position, rocket.Rotation(), nullptr);
    if (auto* setter = copy.GetComponent<ExplosionSetter>()) setter->SetData(_fillingData);
}

}  // namespace Fireworks
