#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/data/IResetData.h"
#include "game/data/ItemData.h"

namespace Engine {
class Camera;
class EventTrigger;
class GameObject;
class ObjectTemplate;
class ScrollView;
}  // namespace Engine

namespace Fireworks {

class ItemFinishTrigger;
class ItemUIView;

// An item strip and the drag of its items into the workshop: a free cell
// dragged off the strip loads the item's model, which rides on the surface
// under the pointer; released over the drop zone it glides into the crafting
// position and becomes CurrentItem, released anywhere else it shrinks away.
class ItemDragManager : public Engine::Component, public IResetData {
public:
    Engine::Ref<Engine::Camera> cam;  // unset: the scene's main camera
    // The current stage's name, asked when the strip is built: its cells keep
    // their unlocks under it. Unset: an empty name.
    std::function<std::string()> stageName;
    // Its root carries an ItemUIView (and the cell's button). Not owned.
    const Engine::ObjectTemplate* itemUIPrefab = nullptr;
    Engine::Ref<Engine::Transform> itemsParent;
    Engine::Ref<ItemFinishTrigger> finishTrigger;
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::EventTrigger> backgroundTrigger;
    float moveToCraftingAnimationTime = 0.4f;
    float deleteItemAnimationTime = 0.2f;
    Engine::Ref<Engine::Transform> itemFinishPosition;
    bool playSoundDrop = true;

    // false when a drop into the zone begins, true when the item has arrived.
    Engine::Event<bool> onCompleteDragItem;
    Engine::Event<Engine::Transform&> onSpawnItem;
    // Handed to every cell the strip builds (see ItemUIView): asked before a
    // purchase, and told of an unlock.
    std::function<void(ItemUIView&, std::function<void()>)> confirmPurchase;
    std::function<void(ItemUIView&)> onUnlockItem;

    // The item last dropped into the zone. A screen that clears it takes the
    // object over; the manager no longer touches it.
    Engine::Ref<Engine::Transform> CurrentItem;
    std::int32_t IndexCurrentItem = -1;
    std::int32_t IndexDragingItem = -1;

    // Rebuilds the strip. The list is kept by reference and must outlive the
    // strip (catalogue lists and model caps do), so temporaries are refused.
    void Init(const std::vector<ItemData>& _items);
    void Init(std::vector<ItemData>&&) = delete;
    // Strip indices only (asserted in debug builds): callers keep to the strip.
    const ItemData& GetItem(std::int32_t _index) const;
    std::size_t ItemCount() const { return allItems->size(); }
    // The cell at a strip index, or nullptr.
    ItemUIView* GetView(std::int32_t _index) const;

    void StartDragItem(std::int32_t _index) { IndexDragingItem = _index; }
    void FinishDragItem();
    // A tap on a free cell: its model is loaded and glides into the crafting
    // position as if it had been dropped into the zone. Ignored while a drag
    // or another tap's load is under way.
    void PlaceItem(std::int32_t _index);
    // Whether an item is on its way to the table (dragged, loading or placed
    // by a tap): what the drop zone glows for.
    bool IsDragging() const { return IndexDragingItem != -1 || spawnedItem; }
    void ExitFromBackground();
    void EnterToBackground(bool _useAnimation);
    void DeleteItemWithAnimation(Engine::Transform& _item);
    void EnterInTrigger() { inTrigger = true; }
    void ExitFromTrigger() { inTrigger = false; }
    bool InTrigger() const { return inTrigger; }
    void ClearCurrentItem();

    Engine::Transform* SpawnedItem() const { return spawnedItem.Get(); }

    void ResetData() override;

    void Start() override;
    void Update() override;

private:
    void OnModelLoaded(Engine::GameObject& instance);
    void OnTappedModelLoaded(Engine::GameObject& instance, std::int32_t index);
    void PlaceSpawnedItem(std::int32_t index);
    void SetScrollEnabled(bool value);
    void SetSelect(std::int32_t index, bool value);
    void StopCurrentItemMove();

    static const std::vector<ItemData> noItems;

    const std::vector<ItemData>* allItems = &noItems;
    std::vector<Engine::Ref<ItemUIView>> uiViews;
    Engine::Ref<Engine::Transform> spawnedItem;
    glm::vec3 grippingOffset{0.0f};
    glm::vec3 craftingOffset{0.0f};
    bool inTrigger = false;
    bool tapLoading = false;  // a tapped cell's model is loading
    // The glide of CurrentItem; stopped when that item is replaced or reset,
    // so a superseded item never reports an arrival.
    Engine::Sequence currentItemMove;
};

}  // namespace Fireworks
