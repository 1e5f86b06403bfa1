/*
 * Pays a fixed amount of money whenever the button on its own object is pressed, and shows that
 * amount on a label.
 */
#include "game/menus/MoneyForAd.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"

namespace Fireworks {

void MoneyForAd::Start() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>()) {
        button->onClick.Add(*this, [this] { ButtonAd(); });
    }
    // Written once: a reward changed after Start is paid but not shown.
    if (rewardView) rewardView->text = "+" + std::to_string(reward);
}

void MoneyForAd::ButtonAd() {
    if (auto* money = Tamber::Currency::CurrencyManager::Money()) money->Add(reward, &GetTransform());
}

}  // namespace Fireworks
