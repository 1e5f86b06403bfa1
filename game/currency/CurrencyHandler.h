#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/currency/Currency.h"
#include "framework/ui/UIActionHandler.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIManager.h"

namespace Fireworks {

// The header's money counter. It counts up or down to each new balance, shakes
// the icon and flashes the label red when money runs short, and fades the
// money element in or out with the money state of the view in front.
class CurrencyHandler : public Tamber::UI::UIActionHandler {
public:
    // Scene settings.
    Engine::Ref<Tamber::UI::UIDefaultAnimation> defaultAnimation;  // fades backgroundMoney; none: it never fades
    Engine::Ref<Engine::GameObject> backgroundMoney;               // the header's money element
    Engine::Ref<Engine::Transform> moneyIcon;                      // shakes when money runs short
    Engine::Ref<Engine::Text> money;                               // the counter
    float animationTime = 1.0f;                                    // seconds of one count

    int tempMoney = 0;             // the value the counter shows
    Engine::Tween moneyAnimation;  // the count in progress, if any

    // After the base subscriptions, follows the wallet's money (found or made
    // now); without a money currency the counter stays as it is.
    void Awake() override;
    // Shows the balance.
    void Start() override;
    void OnDestroy() override;

    // Counts the display from the value it shows to _value over animationTime,
    // replacing any count in progress.
    void ChangeMoney(int _value);
    // Fades the money element in for SHOW and CUSTOM and out for HIDE, with
    // the screen transition time, and only when it sits fully at the other side.
    void ChangeViewMoney(const Tamber::UI::UIManager::ElementState& _state) override;
    void ChangeCustomElement(const std::vector<Tamber::UI::UIManager::CustomElement>& _elements) override;

private:
    void NotEnoughMoney();
    void ShowMoney();

    Engine::Ref<Tamber::Currency::Currency> wallet;  // the money followed since Awake
    Engine::EventToken changingSubscription = 0;
    Engine::EventToken notEnoughSubscription = 0;
};

}  // namespace Fireworks
