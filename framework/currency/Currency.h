#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tamber::Currency {

class CurrencyAnimation;

// A persistent integer balance with events. The wallet (CurrencyManager)
// loads it with Init; afterwards SetCurrentValue is the one path by which the
// balance changes, and each change is saved at once under the save key.
// A gain is stored the moment it is made, in flight or not: the animation
// only shows it arriving, so a quit or a crash meanwhile loses nothing.
// Nothing here reports an error: a gain of nothing is ignored, a negative
// take is refused quietly, and too little raises OnNotEnough.
class Currency : public Engine::Component {
public:
    // Scene settings.
    int startValue = 0;                                // the balance of a new player; 0 by default
    Engine::Ref<CurrencyAnimation> currencyAnimation;  // credits gains with flying icons; none: at once

    // Subscribers add and remove themselves; an event without subscribers is skipped.
    Engine::Event<int> OnInit;      // after loading, with the loaded balance
    Engine::Event<int> OnChanging;  // after every change of the balance, with the new balance
    Engine::Event<int> OnAdding;    // when the balance grows, with the amount added
    Engine::Event<> OnSpent;        // when the balance falls
    Engine::Event<> OnNotEnough;    // when a take, or a check that asks for it, finds too little

    // Loads the balance stored under _saveKey (startValue when absent) and
    // raises OnInit with it. Neither OnChanging nor a write happens here.
    void Init(std::string_view _saveKey);

    // Whether the balance covers _value; too little with _callNotEnough raises OnNotEnough.
    bool Check(int _value, bool _callNotEnough);
    // Credits a positive gain when currencyAnimation calls back, its icons
    // starting at _startPosition (none: the animation's default start);
    // without an animation it is credited at once. The store holds the gain
    // from this call on (inside the caller's batch, if one is open), though
    // the balance and its events wait for the animation. _value <= 0 does nothing.
    void Add(int _value, Engine::Ref<Engine::Transform> _startPosition = {});
    // Credits a positive gain at once; _value <= 0 does nothing.
    void AddWithoutAnimation(int _value);
    // Spends _value if the balance covers it (Take(0) succeeds and reports the
    // unchanged balance). Too little: OnNotEnough, false. Negative: false, no event.
    bool Take(int _value);

    int CurrentValue() const { return currentValue; }
    // Raises OnAdding (growth) or OnSpent (fall), stores the balance, raises
    // OnChanging, then writes it under the save key. Before Init there is no
    // key, and nothing is written.
    void SetCurrentValue(int _value);
    int Value() const { return currentValue; }
    // The balance with the gains still in flight: what the store holds.
    int StoredValue() const;
    // Empty until Init.
    const std::string& SaveKey() const { return saveKey; }

private:
    // Writes the balance with the gains in flight under the save key.
    void Store() const;

    int currentValue = 0;
    std::int64_t inFlight = 0;  // gains made but not yet credited by the animation
    std::string saveKey;
};

}  // namespace Tamber::Currency
