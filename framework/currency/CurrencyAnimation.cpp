/*
 * Runs the burst of icons for a gain and pays its credit at most once. Play lists the credit under
 * a fresh number and starts Fly, which spawns the icons and then has Credit pay that number. Each
 * icon flies on a tween sequence of its own that ends in Arrive, so arrivals have no say in the
 * credit. The list of pending credits is shared with OnDisable: whichever takes an entry out first
 * pays it.
 */
#include "framework/currency/CurrencyAnimation.h"

#include <cassert>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace Tamber::Currency {

namespace {
constexpr float kPulseHalfTime = 0.05f;
}  // namespace

void CurrencyAnimation::Play(std::function<void()> _func, Engine::Ref<Engine::Transform> _startPosition) {
    assert(_func && "a gain needs the callback that credits it");
    if (!_func) return;
    if (!_startPosition) _startPosition = defaultStartTransform;
    const std::uint64_t gain = ++lastGain;
    // Listed before the routine starts, since Credit finds the callback by this number.
    pendingCredits.push_back({gain, std::move(_func)});
    // An inactive object refuses the routine; the gain is still owed.
    if (!StartRoutine(Fly(std::move(_startPosition), [this, gain] { Credit(gain); }))) Credit(gain);
}

void CurrencyAnimation::OnDisable() {
    // Deactivation stops every routine right after this hook, so their credits
    // are paid now. Destruction pays nothing: it also comes with the scene's
    // teardown, when nothing may be saved any more.
    const Engine::GameObject& object = GetGameObject();
    if (object.ActiveInHierarchy() || object.IsDestroying() || pendingCredits.empty()) return;
    // Taken out of the member first, so a callback that starts another gain does not change the
    // list being walked.
    std::vector<PendingCredit> owed = std::move(pendingCredits);
    pendingCredits.clear();
    for (PendingCredit& credit : owed) credit.func();
}

Engine::Routine CurrencyAnimation::Fly(Engine::Ref<Engine::Transform> _startPosition, std::function<void()> _func) {
    OnSpawnViewCurrency.Invoke();
    // Kept from the last read, should the start object go away mid-gain.
    glm::vec3 start = GetTransform().Position();
    // A wait follows the last icon too: with the defaults, ten waits of 0.1 s put the credit about
    // 1 s after the start. A count of 0 credits without waiting.
    for (int i = 0; i < countSpawnedIcons; ++i) {
        if (const Engine::Transform* from = _startPosition.Get()) start = from->Position();
        SpawnIcon(start);
        co_await Engine::WaitSeconds(timeBetweenSpawn);
    }
    _func();
}

void CurrencyAnimation::SpawnIcon(const glm::vec3& _start) {
    if (!iconPrefab) return;
    Engine::Scene& scene = GetScene();
    Engine::Transform& self = GetTransform();
    Engine::GameObject& icon = iconPrefab->Spawn(scene, self.Position(), self.Rotation(), &self);
    Engine::Transform& transform = icon.GetTransform();
    const Engine::RectTransform* finish = finishTransform.Get();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform); rect && finish)
        rect->SetAnchors(finish->AnchorMin(), finish->AnchorMax());
    transform.SetPosition(_start);
    transform.SetLocalScale(glm::vec3(0.0f));

    Engine::Random& random = scene.GetRandom();
    const float popTime = random.Range(spawnTime - deviationTime, spawnTime + deviationTime);
    const float flightTime = random.Range(flyTime - deviationTime, flyTime + deviationTime);
    const glm::vec2 point = random.InsideUnitCircle();
    // A point of (0.5, 0) with a radius of 300 puts the icon 150 units to the right of the start;
    // z becomes 0 whatever the start's is.
    const glm::vec3 popOut(_start.x + point.x * circleRadius, _start.y + point.y * circleRadius, 0.0f);
    const glm::vec3 target = finish ? finish->Position() : self.Position();

    // The component or the icon may be gone when the sequence completes, so it holds Refs and
    // looks them up then.
    const Engine::Ref<CurrencyAnimation> owner(this);
    const Engine::Ref<Engine::GameObject> flying(icon);
    Engine::Tweens::NewSequence(scene)
        .Append(Engine::Tweens::Move(transform, popOut, popTime))
        .Join(Engine::Tweens::Scale(transform, 1.0f, popTime))
        .Append(Engine::Tweens::Move(transform, target, flightTime))
        .OnComplete([owner, flying] {
            if (CurrencyAnimation* animation = owner.Get()) animation->Arrive(flying);
        });
}

void CurrencyAnimation::Credit(std::uint64_t _gain) {
    for (auto it = pendingCredits.begin(); it != pendingCredits.end(); ++it) {
        if (it->gain != _gain) continue;
        // Moved out and erased before the call, because the callback may reach Play or OnDisable
        // and change the list. A number no longer listed has been paid already and does nothing.
        std::function<void()> func = std::move(it->func);
        pendingCredits.erase(it);
        func();
        return;
    }
}

void CurrencyAnimation::Arrive(const Engine::Ref<Engine::GameObject>& _icon) {
    if (Engine::GameObject* icon = _icon.Get()) GetScene().Destroy(*icon);
    OnFinishFlyViewCurrency.Invoke();
    if (Engine::Transform* pulsing = finishIcon.Get())
        Engine::Tweens::NewSequence(GetScene())
            .Append(Engine::Tweens::Scale(*pulsing, finishScale, kPulseHalfTime))
            .Append(Engine::Tweens::Scale(*pulsing, 1.0f, kPulseHalfTime));
}

}  // namespace Tamber::Currency
