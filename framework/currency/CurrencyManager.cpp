/*
 * Loads both balances and hangs the default sounds on the events of the currencies and their
 * animations. TieSounds keeps the subscription tokens in a Tie, and OnDestroy walks the ties to
 * take the handlers off again. The handlers hold only a sound key and go through AudioManager's
 * static play, so they use nothing of the wallet itself.
 */
#include "framework/currency/CurrencyManager.h"

#include "framework/audio/AudioManager.h"

namespace Tamber::Currency {

namespace {
using Audio::AudioManager;

// The handler keeps the view, not the text, so the key's characters must outlive the subscription;
// the AudioManager constants are literals and do.
Engine::Event<>::Handler Sound(std::string_view _key) {
    return [_key] { AudioManager::PlayDefault(_key); };
}
}  // namespace

void CurrencyManager::Awake() {
    // Both balances are loaded before any sound is tied, so loading stays silent.
    if (Currency* currency = money.Get()) currency->Init("Money");
    if (Currency* currency = crystal.Get()) currency->Init("Crystal");
    if (Currency* currency = money.Get())
        TieSounds(*currency, {AudioManager::SPENT_MONEY, AudioManager::NOT_ENOUGH_MONEY, AudioManager::SPAWN_MONEY,
                              AudioManager::ADD_MONEY});
    if (Currency* currency = crystal.Get())
        TieSounds(*currency, {AudioManager::SPENT_CRYSTAL, AudioManager::NOT_ENOUGH_CRYSTAL,
                              AudioManager::SPAWN_CRYSTAL, AudioManager::ADD_CRYSTAL});
}

void CurrencyManager::TieSounds(Currency& _currency, const Sounds& _sounds) {
    Tie tie;
    tie.currency = &_currency;
    tie.spent = _currency.OnSpent.Add(Sound(_sounds.spent));
    tie.notEnough = _currency.OnNotEnough.Add(Sound(_sounds.notEnough));
    if (CurrencyAnimation* animation = _currency.currencyAnimation.Get()) {
        tie.animation = animation;
        tie.spawn = animation->OnSpawnViewCurrency.Add(Sound(_sounds.spawn));
        tie.arrive = animation->OnFinishFlyViewCurrency.Add(Sound(_sounds.add));
    } else {
        // Copied to a local because the handler outlives _sounds, which is a temporary of the
        // caller.
        const std::string_view add = _sounds.add;
        tie.adding = _currency.OnAdding.Add([add](int) { AudioManager::PlayDefault(add); });
    }
    ties.push_back(tie);
}

void CurrencyManager::OnDestroy() {
    for (const Tie& tie : ties) {
        // An empty Ref means the currency is gone, and its events with it.
        if (Currency* currency = tie.currency.Get()) {
            currency->OnSpent.Remove(tie.spent);
            currency->OnNotEnough.Remove(tie.notEnough);
            currency->OnAdding.Remove(tie.adding);
        }
        if (CurrencyAnimation* animation = tie.animation.Get()) {
            animation->OnSpawnViewCurrency.Remove(tie.spawn);
            animation->OnFinishFlyViewCurrency.Remove(tie.arrive);
        }
    }
    ties.clear();
}

}  // namespace Tamber::Currency
