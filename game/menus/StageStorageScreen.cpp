/*
 * Keeps the stored fireworks in step in three forms: the record in memory, the same record in the
 * save store and the model standing on the shelf. Start loads the records and requests their
 * models, then gives each shelf view its index, and only then lets the finish screen settle, so
 * that it finds the places filled. Models are rebuilt through callbacks and may find their place
 * changed, so each is checked against its record before it is put up. Selling, launching and
 * opening a shelf go through Place, which turns a bad index into null.
 */
#include "game/menus/StageStorageScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/FireworkRebuild.h"
#include "game/data/ItemsDataBase.h"
#include "game/menus/ShelfView.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

void StageStorageScreen::Start() {
    LoadSavedFireworks();
    InitShelfViews();
    if (finishLaunchScreen) finishLaunchScreen->SettlePending();
}

void StageStorageScreen::LoadSavedFireworks() {
    const ItemsDataBase& catalogue = ItemsDataBase::Instance();
    for (std::size_t i = 0; i < storagePlaces.size(); ++i) {
        const std::string key = SaveKey(static_cast<int>(i));
        auto record = std::make_shared<SaveData>();
        const bool readable = record->Load(key);
        // Either failure swaps in a fresh record in memory only; nothing is saved here, so the
        // stored data under this key is not overwritten.
        if (!readable || !record->IsUsable(catalogue)) {
            Tamber::Save::SaveManager::ReportDamage(key, "damaged firework record; the place stays empty");
            record = std::make_shared<SaveData>();
        }
        // Assigned before the spawn, which reads the record from the place.
        storagePlaces[i].saveData = std::move(record);
        SpawnFirework(storagePlaces[i]);
    }
}

void StageStorageScreen::InitShelfViews() {
    for (std::size_t i = 0; i < storagePlaces.size(); ++i)
        if (ShelfView* view = storagePlaces[i].shelfView.Get()) view->Init(static_cast<int>(i), this);
}

void StageStorageScreen::SpawnFirework(StoragePlace& _firework) {
    if (_firework.IsEmpty()) return;
    std::shared_ptr<SaveData> record = _firework.saveData;
    Engine::Ref<StageStorageScreen> self(this);
    // The index comes from pointer distance, so _firework must be an element of storagePlaces
    // itself, not a copy. The callbacks keep the index and look the place up again.
    const std::size_t index = static_cast<std::size_t>(&_firework - storagePlaces.data());
    // A firework that arrives after its place was sold (or refilled) is not put up.
    auto wanted = [self, index, record] {
        // A refilled place holds another record object, so the pointers differ. A sold place keeps
        // the same object but cleared, which only the IsEmpty test catches.
        return self && index < self->storagePlaces.size() && self->storagePlaces[index].saveData == record &&
               !record->IsEmpty() && self->storagePlaces[index].parent;
    };
    RebuildFirework(GetScene(), *record, wanted, [self, index](FireworkCraftingData& model) {
        Engine::Transform& tube = model.GetTransform();
        tube.SetParent(self->storagePlaces[index].parent.Get(), false);
        tube.SetLocalPosition(glm::vec3(0.0f));
        tube.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model.SetViewMode();
    });
}

void StageStorageScreen::AddFirework(std::shared_ptr<SaveData> _saveData) {
    if (!_saveData || !HasEmptyPlace()) return;
    const int index = GetIndexEmptyPlace();
    // Saved before the move below, which leaves _saveData null. With places 0 and 1 taken and 2
    // free, the key is "Firework2".
    _saveData->Save(SaveKey(index));
    StoragePlace& place = storagePlaces[static_cast<std::size_t>(index)];
    place.saveData = std::move(_saveData);
    SpawnFirework(place);
}

void StageStorageScreen::SellFirework(int _index) {
    StoragePlace* place = Place(_index);
    if (!place || place->IsEmpty()) return;
    // The emptied shelf and the price land together: a crash between them
    // would lose the firework and its coins both.
    Tamber::Save::SaveManager::Batch sale;
    // The record is cleared rather than replaced, so a model still being rebuilt for it is turned
    // away by the check in SpawnFirework. In that case the parent may have no child to destroy
    // yet.
    place->saveData->Clear();
    place->saveData->Save(SaveKey(_index));
    if (place->parent && place->parent->ChildCount() > 0)
        GetScene().Destroy(place->parent->GetChild(0).GetGameObject());
    if (Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money()) {
        // Stays unset when the place has no shelf view; the price is paid all the same.
        Engine::Ref<Engine::Transform> from;
        if (place->shelfView) from = &place->shelfView->GetTransform();
        money->Add(kSellPrice, from);
    }
}

void StageStorageScreen::LaunchFirework(int _index) {
    StoragePlace* place = Place(_index);
    if (!place || place->IsEmpty() || !stagesManager) return;
    stagesManager->StartLaunchStage(place->saveData, true);
}

int StageStorageScreen::GetIndexEmptyPlace() const {
    // A place whose record has not been loaded yet also counts as empty, so the answer means
    // something only after LoadSavedFireworks.
    for (std::size_t i = 0; i < storagePlaces.size(); ++i)
        if (storagePlaces[i].IsEmpty()) return static_cast<int>(i);
    return -1;
}

bool StageStorageScreen::OpenShelfView(int _index) {
    StoragePlace* place = Place(_index);
    if (!place || place->IsEmpty()) return false;
    if (indexCurrentShelfView != -1)
        if (StoragePlace* open = Place(indexCurrentShelfView); open && open->shelfView)
            open->shelfView->ButtonHideContextButtons();
    // Set after the other shelf is closed, because closing it calls CloseShelfView, which resets
    // the index to -1.
    indexCurrentShelfView = _index;
    return true;
}

// Writes to the store only, replacing whatever place 0 had there; the shelves in memory do not
// change.
void StageStorageScreen::AddTestRocket() { SaveData({0, 0}, {}, {0, 0}).Save(SaveKey(0)); }

StoragePlace* StageStorageScreen::Place(int index) {
    // The negative test comes first, since -1 cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= storagePlaces.size()) return nullptr;
    return &storagePlaces[static_cast<std::size_t>(index)];
}

}  // namespace Fireworks
