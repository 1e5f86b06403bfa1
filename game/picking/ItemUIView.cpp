/*
 * Takes one strip cell from locked to free, then passes its drags and taps to the drag manager.
 * SetLock settles the state from the requested lock and the saved unlock, and the button, price
 * display, purchase and drag code all follow currentLock. Init must come before SetLock, which
 * builds the save key from the stage name and real index, and a currency cell needs its price set
 * by then too. Both ways of unlocking save that key, free the cell and call onUnlock.
 */
#include "game/picking/ItemUIView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/picking/ItemDragManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;
using Tamber::Save::SaveManager;

void ItemUIView::Awake() { HookBuyButton(); }

Engine::Button* ItemUIView::HookBuyButton() {
    if (buttonHooked) return buttonBuy.Get();
    buttonBuy = GetGameObject().GetComponent<Engine::Button>();
    if (!buttonBuy) return nullptr;
    // Set only once a button is found, so a failed lookup is tried again on the next call and a
    // successful one never binds the click twice.
    buttonHooked = true;
    clickToken = buttonBuy->onClick.Add(*this, [this] { ButtonBuy(); });
    return buttonBuy.Get();
}

void ItemUIView::OnDestroy() {
    if (buttonBuy) buttonBuy->onClick.Remove(clickToken);
}

void ItemUIView::Init(std::int32_t _index, IndexPair _realIndex, std::string _stageName, ItemDragManager* _screen,
                      Engine::ScrollView* _scroll) {
    index = _index;
    realIndex = _realIndex;
    stageName = std::move(_stageName);
    screen = _screen;
    scroll = _scroll;
}

void ItemUIView::SetIcon(const Engine::Sprite* _icon) {
    if (icon) icon->sprite = _icon;
}

void ItemUIView::SetSelect(bool _value) {
    if (selectionIndicator) selectionIndicator->SetActive(_value);
}

std::string ItemUIView::UnlockKey() const {
    // Uses realIndex, not the strip index: stage "Night", group 1, item 4 gives "Night.1.4".
    return stageName + "." + std::to_string(realIndex.group) + "." + std::to_string(realIndex.item);
}

void ItemUIView::SetLock(EnTypeLock _typeLock) {
    // Any type other than AD or CURRENCY counts as FREE.
    EnTypeLock lock = _typeLock == EnTypeLock::AD || _typeLock == EnTypeLock::CURRENCY ? _typeLock : EnTypeLock::FREE;
    // A saved unlock wins over the requested lock, so rebuilding the strip does not lock a bought
    // item again.
    if (lock != EnTypeLock::FREE && SaveManager::GetKey(UnlockKey(), false)) lock = EnTypeLock::FREE;
    currentLock = lock;
    // A strip built under a screen that is still being switched on gets its
    // locks before the cells' Awake: the button is found here then.
    if (Engine::Button* button = HookBuyButton()) button->SetEnabled(lock != EnTypeLock::FREE);
    switch (lock) {
        case EnTypeLock::AD:
            ShowPriceAd();
            break;
        case EnTypeLock::CURRENCY:
            ShowPriceMoney(price);
            break;
        case EnTypeLock::FREE:
            HidePrice();
            break;
    }
}

void ItemUIView::HidePrice() {
    if (background) background->sprite = freeBackground;
    if (priceAdBackground) priceAdBackground->SetActive(false);
    if (priceMoneyBackground) priceMoneyBackground->SetActive(false);
}

void ItemUIView::ShowPriceAd() {
    HidePrice();
    if (background) background->sprite = adBackground;
    if (priceAdBackground) priceAdBackground->SetActive(true);
}

void ItemUIView::ShowPriceMoney(std::int32_t _money) {
    // Clears the ad display first, so a cell that changes lock type never shows both prices.
    HidePrice();
    if (background) background->sprite = moneyBackground;
    if (moneyView) moneyView->text = std::to_string(_money);
    if (priceMoneyBackground) priceMoneyBackground->SetActive(true);
}

void ItemUIView::ButtonBuy() {
    // True from the start of a drag to its end, so a click raised in between unlocks nothing.
    if (lockBuy) return;
    switch (currentLock) {
        case EnTypeLock::CURRENCY: {
            if (confirmPurchase) {
                // The answer may come after this cell is gone, so the callback holds a Ref and
                // tests it instead of capturing this.
                Engine::Ref<ItemUIView> self(this);
                confirmPurchase(*this, [self] {
                    if (self) self->Purchase();
                });
                return;
            }
            Purchase();
            break;
        }
        case EnTypeLock::AD:
            SetLock(EnTypeLock::FREE);
            SaveManager::SetKey(UnlockKey(), true);
            if (onUnlock) onUnlock(*this);
            break;
        case EnTypeLock::FREE:
            break;
    }
}

void ItemUIView::Purchase() {
    // The answer may come after the item was unlocked another way.
    if (currentLock != EnTypeLock::CURRENCY) return;
    Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money();
    // With no currency or a refused Take, the cell stays locked and nothing is saved.
    if (!money || !money->Take(price)) return;
    AudioManager::Play("Purchase", AudioManager::EnAudioType::SOUND, false);
    SaveManager::SetKey(UnlockKey(), true);
    SetLock(EnTypeLock::FREE);
    if (onUnlock) onUnlock(*this);
}

void ItemUIView::OnBeginDrag(Engine::PointerEventData& data) {
    lockBuy = true;
    if (scroll) scroll->OnBeginDrag(data);
    // A locked cell still scrolls the strip but never becomes the dragged item.
    if (currentLock == EnTypeLock::FREE && screen) screen->IndexDragingItem = index;
}

void ItemUIView::OnDrag(Engine::PointerEventData& data) {
    if (scroll) scroll->OnDrag(data);
}

void ItemUIView::OnEndDrag(Engine::PointerEventData& data) {
    lockBuy = false;
    if (scroll) scroll->OnEndDrag(data);
    if (currentLock == EnTypeLock::FREE && screen) screen->FinishDragItem();
}

}  // namespace Fireworks

namespace Fireworks {

// Remembers the state at press so that the tap which unlocks a cell does not also place its item:
// pressed while AD, the cell ignores that click even if the button has already freed it.
void ItemUIView::OnPointerDown(Engine::PointerEventData&) { freeAtPress = currentLock == EnTypeLock::FREE; }

void ItemUIView::OnPointerClick(Engine::PointerEventData&) {
    if (freeAtPress && currentLock == EnTypeLock::FREE && screen) screen->PlaceItem(index);
}

}  // namespace Fireworks
