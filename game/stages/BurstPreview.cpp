#include "game/stages/BurstPreview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/trigonometric.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/StageFilling.h"

namespace Fireworks {

namespace {

// Thins one copy's stars by `share`: every system that sends its stars out
// evenly (not along a drawn outline, which would lose part of its picture)
// makes that share of them, and every system holds that share at most.
void Thin(Engine::GameObject& copy, float share) {
    for (Engine::ParticleSystem* system : copy.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (system->shape.type == Engine::EnParticleShape::POINTS) continue;
        // Down, so that the round stays within the budget (a system keeps one at least).
        for (Engine::ParticleBurst& burst : system->bursts)
            burst.count = Engine::MinMaxFloat(std::max(1.0f, std::floor(burst.count.min * share)),
                                              std::max(1.0f, std::floor(burst.count.max * share)));
        system->maxParticles =
            std::max(1, static_cast<int>(std::floor(static_cast<float>(system->maxParticles) * share)));
    }
}

int Capacity(const Engine::GameObject& copy) {
    int total = 0;
    for (const Engine::ParticleSystem* system : copy.GetComponentsInChildren<Engine::ParticleSystem>(true))
        total += std::max(system->maxParticles, 0);
    return total;
}

}  // namespace

FillingData BurstPreview::Shown() const {
    FillingData result;
    if (const StageFilling* filling = stage.Get())
        if (const FillingData* data = filling->CurrentFillingData()) result = *data;
    // What is not chosen yet is what the rocket makes of a filling without it.
    if (!result.useExplosionForm || result.indexExplosionForm < 0 || !result.explosionForm) {
        result.useExplosionForm = true;
        result.explosionForm = defaultForm;
    }
    if (result.indexExplosionNumber < 0) result.useExplosionNumber = false;
    if (result.indexExplosionColor < 0) result.useExplosionColor = false;
    if (result.indexTrailColor < 0) result.useTrailColor = false;
    return result;
}

int BurstPreview::Copies(const FillingData& _shown) {
    return _shown.useExplosionNumber ? std::max(_shown.explosionNumber, 1) : 1;
}

BurstPreview::Choice BurstPreview::CurrentChoice() const {
    const FillingData shownNow = Shown();
    Choice choice;
    choice.filling = stage ? stage->CurrentFillingData() : nullptr;
    choice.form = shownNow.explosionForm;
    choice.copies = Copies(shownNow);
    choice.colour = shownNow.useExplosionColor;
    choice.trail = shownNow.useTrailColor;
    if (choice.colour) choice.explosionColor = shownNow.explosionColor;
    if (choice.trail) choice.trailColor = shownNow.trailColor;
    return choice;
}

void BurstPreview::Start() {
    if (!dragManager) return;
    // The screen writes the cup's choice in this same call; the round starts once it has.
    dragManager->onCompleteDragItem.Add(*this, [this](bool arrived) {
        if (arrived) restartAsked = true;
    });
}

void BurstPreview::OnEnable() {
    rounds = 0;
    restartAsked = true;
}

void BurstPreview::OnDisable() {
    Clear();
    if (camera) camera->GetGameObject().SetActive(false);
}

std::vector<Engine::GameObject*> BurstPreview::Bursts() const {
    std::vector<Engine::GameObject*> found;
    for (const Pending& copy : round)
        if (copy.copy && !copy.copy->IsDestroying()) found.push_back(copy.copy.Get());
    return found;
}

void BurstPreview::Clear() {
    for (const Pending& copy : round)
        if (copy.copy) GetScene().Destroy(*copy.copy);
    round.clear();
    emptyFor = -1.0f;
}

void BurstPreview::Restart() {
    Clear();
    restartAsked = false;
    playing = CurrentChoice();
    clock = 0.0f;
    ++rounds;
    const FillingData filling = Shown();
    if (!filling.explosionForm) return;
    Engine::Scene& scene = GetScene();
    Engine::Random& random = scene.GetRandom();
    const int copies = Copies(filling);
    const glm::vec3 centre = skyPoint ? skyPoint->Position() : glm::vec3(0.0f);

    // A volley as the rocket makes one: side by side in a random order, alternately high and low.
    std::vector<int> order(static_cast<std::size_t>(copies));
    for (int i = 0; i < copies; ++i) order[static_cast<std::size_t>(i)] = i;
    for (std::size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1))]);
    float at = 0.0f;
    int capacity = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const float across = (static_cast<float>(order[k]) - 0.5f * static_cast<float>(copies - 1)) * volleySpread;
        const float rise =
            copies == 1 ? 0.0f : (order[k] % 2 == 0 ? 1.0f : -0.5f) * volleyRise * random.Range(0.6f, 1.0f);
        if (k > 0) at += random.Range(volleyStaggerMin, volleyStaggerMax);
        // Made asleep, so its stars can be set before it wakes and goes off.
        Engine::GameObject& copy = filling.explosionForm->SpawnInactive(scene, skyPoint.Get());
        copy.GetTransform().SetPosition(centre + glm::vec3(across, rise, 0.0f));
        for (Engine::ParticleSystem* system : copy.GetComponentsInChildren<Engine::ParticleSystem>(true))
            system->layer = layer;
        if (auto* setter = copy.GetComponent<ExplosionSetter>()) setter->SetData(filling);
        capacity += Capacity(copy);
        round.push_back({&copy, at, false});
    }
    if (particleBudget > 0 && capacity > particleBudget) {
        const float share = static_cast<float>(particleBudget) / static_cast<float>(capacity);
        for (const Pending& copy : round) Thin(*copy.copy, share);
    }
}

bool BurstPreview::Showing() const {
    if (!window || !window->GetGameObject().ActiveInHierarchy()) return false;
    // The sky cannot fade with the screen; it goes as soon as the screen is more gone than there.
    return Engine::FadeGroup::AlphaAt(window->GetGameObject()) >= 0.5f;
}

void BurstPreview::FitCamera() {
    if (!camera || !window) return;
    const Engine::Platform& platform = GetScene().GetPlatform();
    const float width = static_cast<float>(std::max(platform.ScreenWidth(), 1));
    const float height = static_cast<float>(std::max(platform.ScreenHeight(), 1));
    const Engine::Rect rect = window->WorldRect();
    camera->viewport = {rect.x / width, rect.y / height, rect.width / width, rect.height / height};
    // Near enough that the sky the window is to show fills it, whichever of its sides is the tighter.
    const float tanHalf = std::tan(glm::radians(camera->EffectiveFieldOfView()) * 0.5f);
    const float aspect = std::max(camera->Aspect(), 1e-3f);
    const float distance = std::max(viewHalfHeight / tanHalf, viewHalfWidth / (tanHalf * aspect));
    const glm::vec3 centre = (skyPoint ? skyPoint->Position() : glm::vec3(0.0f)) - glm::vec3(0.0f, viewDrop, 0.0f);
    const float tilt = glm::radians(viewTilt);
    const glm::vec3 forward(0.0f, std::sin(tilt), std::cos(tilt));
    camera->GetTransform().SetPosition(centre - forward * distance);
    camera->GetTransform().SetRotation(Engine::LookRotation(forward));
}

void BurstPreview::LateUpdate() {
    const bool showing = Showing();
    if (camera && camera->GetGameObject().ActiveSelf() != showing) camera->GetGameObject().SetActive(showing);
    if (showing) FitCamera();

    if (restartAsked || CurrentChoice() != playing) {
        Restart();
    }
    clock += GetScene().GetTime().deltaTime;
    bool waiting = false;
    for (Pending& copy : round) {
        if (!copy.copy || copy.fired) continue;
        if (copy.at > clock) {
            waiting = true;
            continue;
        }
        copy.fired = true;
        copy.copy->SetActive(true);
        onBurst.Invoke(*copy.copy);
    }
    if (waiting) return;
    // Bursts remove themselves once their last spark is gone; then a breath of empty sky, and again.
    const bool empty = Bursts().empty();
    if (!empty && clock < roundTimeout) {
        emptyFor = -1.0f;
        return;
    }
    emptyFor = emptyFor < 0.0f ? 0.0f : emptyFor + GetScene().GetTime().deltaTime;
    if (emptyFor >= pause || clock >= roundTimeout) Restart();
}

}  // namespace Fireworks
