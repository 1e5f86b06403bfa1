/*
 * Runs a strip of item cells and brings the chosen item's model to the crafting position, by drag
 * or by tap. In a drag, the pointer leaving the background loads the model, Update keeps it under
 * the pointer, and FinishDragItem places or discards it; coming back over the background discards
 * the model but not the drag. A tap goes through PlaceItem and skips the pointer stage. Both meet
 * in OnModelLoaded and PlaceSpawnedItem. spawnedItem is the model in hand, CurrentItem the placed
 * one, and IndexDragingItem is -1 when nothing is dragged.
 */
#include "game/picking/ItemDragManager.h"

#include <cassert>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "framework/audio/AudioManager.h"
#include "game/picking/ItemFinishTrigger.h"
#include "game/picking/ItemUIView.h"
#include "game/picking/MovableItem.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

const std::vector<ItemData> ItemDragManager::noItems;

namespace {
// How far above the crafting position a tapped item appears before it glides down.
constexpr float kTapDropHeight = 0.25f;
}  // namespace

void ItemDragManager::Init(const std::vector<ItemData>& _items) {
    // Only the address is kept, so the caller's list must outlive its use here and stay where it
    // is.
    allItems = &_items;
    for (auto& view : uiViews)
        if (view) GetScene().Destroy(view->GetGameObject());
    // Cleared before the early return, so that no cell of the previous list can be found by index.
    uiViews.clear();
    if (!itemUIPrefab) return;

    const std::string stage = stageName ? stageName() : std::string();
    for (std::size_t i = 0; i < allItems->size(); ++i) {
        const ItemData& item = (*allItems)[i];
        Engine::GameObject& cell = itemUIPrefab->Spawn(GetScene(), itemsParent.Get());
        auto* view = cell.GetComponent<ItemUIView>();
        if (!view) {
            // A template without a cell component cannot take part; keep indices aligned anyway.
            GetScene().Destroy(cell);
            uiViews.emplace_back();
            continue;
        }
        // The cell gets both its position in this strip and the item's RealIndex; the methods here
        // work with the strip position.
        view->Init(static_cast<std::int32_t>(i), item.RealIndex, stage, this, scroll.Get());
        if (view->icon) view->icon->sprite = item.icon;
        view->price = item.price;
        view->confirmPurchase = confirmPurchase;
        view->onUnlock = onUnlockItem;
        view->SetLock(item.EffectiveLock());
        uiViews.emplace_back(view);
    }
    // Each list is seen from its first item, wherever the last one was left.
    if (scroll) {
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(0.0f);
    }
}

const ItemData& ItemDragManager::GetItem(std::int32_t _index) const {
    // The range is the caller's duty here, and the assert is gone in builds with NDEBUG. GetView
    // instead answers null for an index such as -1.
    assert(_index >= 0 && static_cast<std::size_t>(_index) < allItems->size() && "callers keep to strip indices");
    return (*allItems)[static_cast<std::size_t>(_index)];
}

ItemUIView* ItemDragManager::GetView(std::int32_t _index) const {
    if (_index < 0 || static_cast<std::size_t>(_index) >= uiViews.size()) return nullptr;
    return uiViews[static_cast<std::size_t>(_index)].Get();
}

void ItemDragManager::ExitFromBackground() {
    if (IndexDragingItem == -1) return;
    // A stale index (the strip was rebuilt shorter mid-drag) loads nothing.
    if (IndexDragingItem < 0 || static_cast<std::size_t>(IndexDragingItem) >= allItems->size()) return;

    AudioManager::Play("Take", AudioManager::EnAudioType::SOUND, false);
    SetScrollEnabled(false);

    // The load may complete after this manager is gone, so the callback holds a Ref and tests it.
    Engine::Ref<ItemDragManager> self(this);
    GetScene().Assets().Instantiate((*allItems)[static_cast<std::size_t>(IndexDragingItem)].model,
                                    [self](Engine::GameObject* instance) {
                                        if (!instance) return;
                                        if (!self) {
                                            // Nobody is left to own it.
                                            instance->GetScene().Destroy(*instance);
                                            return;
                                        }
                                        self->OnModelLoaded(*instance);
                                    });
}

void ItemDragManager::OnModelLoaded(Engine::GameObject& instance) {
    // A later load supersedes an earlier one; the earlier instance would
    // otherwise be left in the workshop with no owner.
    if (spawnedItem && spawnedItem.Get() != &instance.GetTransform()) GetScene().Destroy(spawnedItem->GetGameObject());

    // Set before the event, so listeners already find the model in spawnedItem.
    spawnedItem = &instance.GetTransform();
    onSpawnItem.Invoke(instance.GetTransform());
    if (auto* movable = instance.GetComponent<MovableItem>()) {
        grippingOffset = movable->GetGrippingOffset();
        craftingOffset = movable->GetCraftingOffset();
    } else {
        // Zeroed for a model without a MovableItem, or the offsets of the item before it would be
        // applied to this one.
        grippingOffset = glm::vec3(0.0f);
        craftingOffset = glm::vec3(0.0f);
    }
}

void ItemDragManager::EnterToBackground(bool _useAnimation) {
    // IndexDragingItem is left alone here, so when the pointer leaves the background again in the
    // same drag, the model is loaded anew.
    if (!spawnedItem) return;
    SetScrollEnabled(true);
    // Taken before the Reset below, which clears the Ref but leaves the object to be removed.
    Engine::Transform& item = *spawnedItem;
    // Destroy only lands at the end of the frame; forget the model now.
    spawnedItem.Reset();
    if (_useAnimation)
        DeleteItemWithAnimation(item);
    else
        GetScene().Destroy(item.GetGameObject());
}

void ItemDragManager::FinishDragItem() {
    // A drop into the zone before the model arrived has nothing to place: it
    // counts as a drop outside and leaves the placed item alone.
    if (inTrigger && spawnedItem) {
        PlaceSpawnedItem(IndexDragingItem);
    } else {
        EnterToBackground(true);
    }
    // Cleared last, because the placing above still needs the index.
    IndexDragingItem = -1;
}

void ItemDragManager::PlaceSpawnedItem(std::int32_t index) {
    if (CurrentItem) {
        // Otherwise the glide and the removal would both move the old item at once.
        StopCurrentItemMove();
        DeleteItemWithAnimation(*CurrentItem);
    }
    // Listeners get false as the placing begins and true when the item has landed. At this call
    // CurrentItem is still the previous item.
    onCompleteDragItem.Invoke(false);
    CurrentItem = spawnedItem;

    Engine::Transform& item = *CurrentItem;
    // A finish position of (0, 1, 0) with a crafting offset of (0, 0.1, 0) gives (0, 1.1, 0).
    // Without a finish position the world origin takes its place.
    const glm::vec3 target = (itemFinishPosition ? itemFinishPosition->Position() : glm::vec3(0.0f)) + craftingOffset;
    const glm::vec3 turn = itemFinishPosition ? itemFinishPosition->EulerAngles() : glm::vec3(0.0f);
    currentItemMove = Engine::Tweens::NewSequence(*this)
                          .Append(Engine::Tweens::Move(item, target, moveToCraftingAnimationTime))
                          .Join(Engine::Tweens::Rotate(item, turn, moveToCraftingAnimationTime))
                          .AppendCallback([this] {
                              if (playSoundDrop) AudioManager::Play("Drop", AudioManager::EnAudioType::SOUND, false);
                              onCompleteDragItem.Invoke(true);
                          });

    // Ends the hold on the model: Update moves whatever spawnedItem names, and would pull it back
    // to the pointer during the glide.
    spawnedItem.Reset();
    SetScrollEnabled(true);

    // The old cell is deselected before the new one is selected, so placing index 2 over index 2
    // leaves it selected. An index of -1 has no cell and is skipped.
    SetSelect(IndexCurrentItem, false);
    IndexCurrentItem = index;
    SetSelect(IndexCurrentItem, true);
}

void ItemDragManager::PlaceItem(std::int32_t _index) {
    // One item at a time: a tap is ignored while another tap is loading, a drag is on or a model
    // is in hand.
    if (tapLoading || IndexDragingItem != -1 || spawnedItem) return;
    if (_index < 0 || static_cast<std::size_t>(_index) >= allItems->size()) return;
    AudioManager::Play("Take", AudioManager::EnAudioType::SOUND, false);
    // Set before the load starts, so a load completing within the call clears it and does not
    // leave it stuck at true.
    tapLoading = true;
    Engine::Ref<ItemDragManager> self(this);
    GetScene().Assets().Instantiate((*allItems)[static_cast<std::size_t>(_index)].model,
                                    [self, _index](Engine::GameObject* instance) {
                                        if (!instance) {
                                            // A failed load has to release the flag too, or no
                                            // later tap would be accepted.
                                            if (self) self->tapLoading = false;
                                            return;
                                        }
                                        if (!self) {
                                            instance->GetScene().Destroy(*instance);
                                            return;
                                        }
                                        self->OnTappedModelLoaded(*instance, _index);
                                    });
}

void ItemDragManager::OnTappedModelLoaded(Engine::GameObject& instance, std::int32_t index) {
    // Cleared before the checks, so a tap turned away below does not block the next one.
    tapLoading = false;
    // A drag that began meanwhile, or a strip rebuilt for another step, wins over the tap.
    if (IndexDragingItem != -1 || spawnedItem || !IsActiveAndEnabled() ||
        static_cast<std::size_t>(index) >= allItems->size()) {
        GetScene().Destroy(instance);
        return;
    }
    // Screens read the dragged index while the model spawns (a cup takes its cell's picture).
    IndexDragingItem = index;
    // Has to come before the target is worked out, since it sets the craftingOffset used there, as
    // well as the spawnedItem that PlaceSpawnedItem takes over.
    OnModelLoaded(instance);
    // It comes down onto the crafting position from just above it.
    const glm::vec3 target = (itemFinishPosition ? itemFinishPosition->Position() : glm::vec3(0.0f)) + craftingOffset;
    // With a target height of 1, the item starts at 1.25 and the move in PlaceSpawnedItem brings
    // it down to 1.
    instance.GetTransform().SetPosition(target + glm::vec3(0.0f, kTapDropHeight, 0.0f));
    PlaceSpawnedItem(index);
    // The index was borrowed for the spawn only; left set, it would make PlaceItem refuse every
    // later tap.
    IndexDragingItem = -1;
}

void ItemDragManager::DeleteItemWithAnimation(Engine::Transform& _item) {
    // The item shrinks to nothing while it moves back by the gripping offset: from (1, 2, 0) with
    // an offset of (0, 0.5, 0) it ends at (1, 1.5, 0). The callback uses only this Ref, not the
    // manager, and tests it because the object may have been destroyed in the meantime.
    Engine::Ref<Engine::GameObject> doomed(&_item.GetGameObject());
    Engine::Tweens::NewSequence(GetScene())
        .Append(Engine::Tweens::Scale(_item, 0.0f, deleteItemAnimationTime))
        .Join(Engine::Tweens::Move(_item, _item.Position() - grippingOffset, deleteItemAnimationTime))
        .AppendCallback([doomed] {
            if (doomed) doomed->GetScene().Destroy(*doomed);
        });
}

// Only forgets the placed item: the object stays in the scene, whereas ResetData destroys it.
void ItemDragManager::ClearCurrentItem() { CurrentItem.Reset(); }

void ItemDragManager::ResetData() {
    IndexDragingItem = -1;
    if (CurrentItem) {
        // The move is stopped first, because it still drives the transform about to be destroyed.
        StopCurrentItemMove();
        GetScene().Destroy(CurrentItem->GetGameObject());
        CurrentItem.Reset();
    }
}

void ItemDragManager::Start() {
    if (finishTrigger) finishTrigger->Init(this);
    // Without a background no drag can load a model, but taps through PlaceItem still work.
    if (!backgroundTrigger) return;
    backgroundTrigger->Add(Engine::EnPointerEventType::POINTER_ENTER, *this, [this](Engine::PointerEventData&) {
        // The handlers stay bound while this component is disabled, so each tests for that itself.
        if (IsActiveAndEnabled()) EnterToBackground(false);
    });
    backgroundTrigger->Add(Engine::EnPointerEventType::POINTER_EXIT, *this, [this](Engine::PointerEventData&) {
        if (IsActiveAndEnabled()) ExitFromBackground();
    });
}

void ItemDragManager::Update() {
    if (!spawnedItem) return;
    Engine::Camera* camera = cam ? cam.Get() : Engine::Camera::Main(GetScene());
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(GetScene().Events().PointerPosition());
    Engine::RaycastHit hit;
    // A hit at (2, 0, 1) with a gripping offset of (0, 0.5, 0) puts the item at (2, 0.5, 1). When
    // the ray hits nothing, the item stays where it was.
    if (Engine::Physics::Raycast(GetScene(), ray, hit)) spawnedItem->SetPosition(hit.point + grippingOffset);
}

void ItemDragManager::SetScrollEnabled(bool value) {
    if (scroll) scroll->SetEnabled(value);
}

void ItemDragManager::SetSelect(std::int32_t index, bool value) {
    if (ItemUIView* view = GetView(index)) view->SetSelect(value);
}

void ItemDragManager::StopCurrentItemMove() { currentItemMove.Kill(false); }

}  // namespace Fireworks
