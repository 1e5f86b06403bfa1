#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/data/IndexPair.h"
#include "game/data/ItemData.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollView;
class Sprite;
class Text;
}  // namespace Engine

namespace Fireworks {

class ItemDragManager;

// One cell of an item strip: the item's icon, its lock display and price,
// a tap-to-unlock button and the selection indicator. Drags on it scroll the
// strip; a drag of a free item also tells the drag manager.
class ItemUIView : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> selectionIndicator;
    const Engine::Sprite* freeBackground = nullptr;
    Engine::Ref<Engine::GameObject> priceAdBackground;
    const Engine::Sprite* adBackground = nullptr;
    Engine::Ref<Engine::GameObject> priceMoneyBackground;
    const Engine::Sprite* moneyBackground = nullptr;
    Engine::Ref<Engine::Text> moneyView;

    std::int32_t index = 0;
    IndexPair realIndex{0, 0};
    std::string stageName;
    Engine::Ref<ItemDragManager> screen;
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::Button> buttonBuy;
    EnTypeLock currentLock = EnTypeLock::FREE;
    std::int32_t price = 0;
    bool lockBuy = false;

    void Init(std::int32_t _index, IndexPair _realIndex, std::string _stageName, ItemDragManager* _screen,
              Engine::ScrollView* _scroll);
    void SetIcon(const Engine::Sprite* _icon);
    void SetPrice(std::int32_t _price) { price = _price; }
    void SetSelect(bool _value);
    void SetLock(EnTypeLock _typeLock);
    void HidePrice();
    void ShowPriceAd();
    void ShowPriceMoney(std::int32_t _money);
    void ButtonBuy();
    // The persisted unlock key: "{stage}.{group}.{item}".
    std::string UnlockKey() const;

    void Awake() override;
    void OnDestroy() override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    // Finds the cell's own button and binds its click, once; nullptr without one.
    Engine::Button* HookBuyButton();

    Engine::EventToken clickToken = 0;
    bool buttonHooked = false;
};

}  // namespace Fireworks
