#include "framework/currency/Currency.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "framework/currency/CurrencyAnimation.h"
#include "framework/save/SaveManager.h"

namespace Tamber::Currency {

namespace {
// Sums here only grow, so only the top can be overrun; a value pinned there
// beats one that wraps negative.
int Clamped(std::int64_t _value) {
    return _value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(_value);
}
int SaturatingAdd(int _balance, int _gain) { return Clamped(static_cast<std::int64_t>(_balance) + _gain); }
}  // namespace

void Currency::Init(std::string_view _saveKey) {
    saveKey = std::string(_saveKey);
    currentValue = Save::SaveManager::GetKey(saveKey, startValue);
    OnInit.Invoke(currentValue);
}

bool Currency::Check(int _value, bool _callNotEnough) {
    const bool enough = currentValue >= _value;
    if (!enough && _callNotEnough) OnNotEnough.Invoke();
    return enough;
}

void Currency::Add(int _value, Engine::Ref<Engine::Transform> _startPosition) {
    if (_value <= 0) return;
    CurrencyAnimation* animation = currencyAnimation.Get();
    if (!animation) {
        AddWithoutAnimation(_value);
        return;
    }
    const Engine::Ref<Currency> self(this);
    // Stored now, with the deed that earned it; the credit below only moves
    // it from in flight into the balance, so the stored sum stays the same.
    inFlight += _value;
    Store();
    // Added to the balance of the moment of the credit, so gains flying
    // together and takes made meanwhile all count.
    animation->Play(
        [self, _value] {
            if (Currency* currency = self.Get()) {
                currency->inFlight -= _value;
                currency->SetCurrentValue(SaturatingAdd(currency->currentValue, _value));
            }
        },
        std::move(_startPosition));
}

void Currency::AddWithoutAnimation(int _value) {
    if (_value <= 0) return;
    SetCurrentValue(SaturatingAdd(currentValue, _value));
}

bool Currency::Take(int _value) {
    if (_value < 0) return false;
    if (currentValue < _value) {
        OnNotEnough.Invoke();
        return false;
    }
    SetCurrentValue(currentValue - _value);
    return true;
}

void Currency::SetCurrentValue(int _value) {
    if (_value > currentValue)
        OnAdding.Invoke(Clamped(static_cast<std::int64_t>(_value) - currentValue));
    else if (_value < currentValue)
        OnSpent.Invoke();
    currentValue = _value;
    OnChanging.Invoke(currentValue);
    Store();
}

int Currency::StoredValue() const { return Clamped(currentValue + inFlight); }

void Currency::Store() const {
    // An empty key would be one slot shared by every currency not yet loaded.
    if (!saveKey.empty()) Save::SaveManager::SetKey(saveKey, StoredValue());
}

}  // namespace Tamber::Currency
