#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyAnimation.h"
#include "framework/save/Singleton.h"

namespace Tamber::Currency {

// The wallet: the game's two currencies behind static access. At creation it
// loads money from "Money" and crystal from "Crystal", then ties each
// currency's events to its default sounds: spent, not enough, and either the
// animation's spawn and arrival (one add sound per icon) or, for a currency
// without an animation, the add sound on every gain.
class CurrencyManager : public Save::ProtectedSingleton<CurrencyManager> {
public:
    // Scene settings: set them before the wallet's object becomes active.
    Engine::Ref<Currency> money;
    Engine::Ref<Currency> crystal;

    // The scene wallet's currencies (the wallet found or made first); nullptr when unset.
    static Currency* Money() { return Instance().money.Get(); }
    static Currency* Crystal() { return Instance().crystal.Get(); }

    void Awake() override;
    // Unties the sounds from the currencies that outlive the wallet, so a later wallet does not double them.
    void OnDestroy() override;

private:
    struct Sounds {
        std::string_view spent, notEnough, spawn, add;
    };
    // The subscriptions made for one currency.
    struct Tie {
        Engine::Ref<Currency> currency;
        Engine::Ref<CurrencyAnimation> animation;
        Engine::EventToken spent = 0, notEnough = 0, adding = 0;  // on the currency
        Engine::EventToken spawn = 0, arrive = 0;                 // on its animation
    };

    void TieSounds(Currency& _currency, const Sounds& _sounds);

    std::vector<Tie> ties;
};

}  // namespace Tamber::Currency
