#include "game/currency/CurrencyHandler.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/ui/EnTypeUI.h"

namespace Fireworks {

namespace {
constexpr float kNotEnoughTime = 0.6f;
constexpr float kShakeStrength = 90.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
constexpr glm::vec4 kNotEnoughColor{1.0f, 0.0f, 0.0f, 1.0f};
// Even, so the flashing ends on the label's own colour.
constexpr float kNotEnoughFlashes = 6.0f;

// In 64 bits, so no step of a count between distant balances overflows, and
// exact at the end.
int Between(int _from, int _to, float _progress) {
    const std::int64_t span = static_cast<std::int64_t>(_to) - _from;
    return static_cast<int>(_from + std::llround(static_cast<double>(span) * _progress));
}
}  // namespace

void CurrencyHandler::Awake() {
    UIActionHandler::Awake();
    // Without a fade group, the first necessity test would add one at alpha 0
    // and so treat a visible element as hidden; it starts as authored instead.
    if (Engine::GameObject* element = backgroundMoney.Get(); element && !element->GetComponent<Engine::FadeGroup>())
        element->AddComponent<Engine::FadeGroup>().SetAlpha(element->ActiveSelf() ? 1.0f : 0.0f);

    Tamber::Currency::Currency* currency = Tamber::Currency::CurrencyManager::Money();
    if (!currency) return;
    wallet = currency;
    changingSubscription = currency->OnChanging.Add(*this, [this](int _value) { ChangeMoney(_value); });
    notEnoughSubscription = currency->OnNotEnough.Add(*this, [this] { NotEnoughMoney(); });
}

void CurrencyHandler::Start() {
    if (const Tamber::Currency::Currency* currency = wallet.Get()) tempMoney = currency->Value();
    ShowMoney();
}

void CurrencyHandler::OnDestroy() {
    UIActionHandler::OnDestroy();
    if (Tamber::Currency::Currency* currency = wallet.Get()) {
        currency->OnChanging.Remove(changingSubscription);
        currency->OnNotEnough.Remove(notEnoughSubscription);
    }
}

void CurrencyHandler::ChangeMoney(int _value) {
    moneyAnimation.Kill(false);
    const int from = tempMoney;
    // Bound to this component, so the count ends with it.
    moneyAnimation = Engine::Tweens::Number(*this, 0.0f, 1.0f, animationTime, [this, from, _value](float _progress) {
                         tempMoney = Between(from, _value, _progress);
                     }).OnUpdate([this] { ShowMoney(); });
}

void CurrencyHandler::NotEnoughMoney() {
    if (Engine::Transform* icon = moneyIcon.Get()) {
        Engine::Tweens::Kill(*icon, true);
        Engine::Tweens::ShakeRotation(*icon, kNotEnoughTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    }
    if (Engine::Text* label = money.Get()) {
        Engine::Tweens::Kill(*label, true);
        Engine::Tweens::Color(*label, kNotEnoughColor, kNotEnoughTime)
            .SetEase(Engine::Ease::IN_FLASH, kNotEnoughFlashes);
    }
}

void CurrencyHandler::ChangeViewMoney(const Tamber::UI::UIManager::ElementState& _state) {
    Tamber::UI::UIDefaultAnimation* fader = defaultAnimation.Get();
    if (!fader) return;
    const bool show = _state.ShowType() != Tamber::UI::UIManager::EnTypeShow::HIDE;
    fader->AddProcessOfNecessity(backgroundMoney.Get(), show, Tamber::UI::EnTypeUI::SCREEN);
}

void CurrencyHandler::ChangeCustomElement(const std::vector<Tamber::UI::UIManager::CustomElement>&) {}

void CurrencyHandler::ShowMoney() {
    if (Engine::Text* label = money.Get()) label->text = std::to_string(tempMoney);
}

}  // namespace Fireworks
