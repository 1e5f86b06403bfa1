/*
 * Gives each shelf slot a row of icons for the firework stored there and animates the model when
 * it is sold. AddShelfBadges builds the row, attaches a ShelfBadge to the slot's view and hooks
 * the sell button. From then on the badge compares the place's record with what it last showed in
 * LateUpdate and rebuilds the row when the fillings differ. Badge and sale handler both find their
 * place by index in the stage's storagePlaces, so the order of that list must stay as it was.
 */
#include "content/ShelfBadges.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/FillingString.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"

namespace Fireworks::Content {

namespace {

constexpr float kIcon = 64.0f;

// Guards the catalogue lookup: a negative index or one past the end gives null, and Rebuild then
// leaves that icon out.
const ItemData* At(const std::vector<ItemData>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// Rebuilds its row whenever the place's record says something else.
class ShelfBadge : public Engine::Component {
public:
    Engine::Ref<StageStorageScreen> stage;
    int place = 0;
    Engine::Ref<Engine::RectTransform> row;

    void LateUpdate() override {
        if (!stage || !row || place < 0 || static_cast<std::size_t>(place) >= stage->storagePlaces.size()) return;
        const StoragePlace& spot = stage->storagePlaces[static_cast<std::size_t>(place)];
        // Joins the fillings into one key, each closed by a semicolon, so "a" and "b" give "a;b;".
        // An empty place gives an empty key, which still differs from the starting "-", so the
        // first pass runs Rebuild either way.
        std::string now;
        if (!spot.IsEmpty())
            for (const std::string& filling : spot.saveData->fillings) now += filling + ";";
        if (now == shown) return;
        shown = now;
        Rebuild(spot);
    }

    int IconCount() const { return row ? static_cast<int>(row->ChildCount()) : 0; }

private:
    void Rebuild(const StoragePlace& spot) {
        // Counts down so the indices still to visit stay valid if a destroyed child leaves the row
        // at once.
        for (std::size_t i = row->ChildCount(); i-- > 0;) GetScene().Destroy(row->GetChild(i).GetGameObject());
        if (spot.IsEmpty()) return;
        const ItemsDataBase& catalogue = ItemsDataBase::Instance();
        int index = 0;
        for (const std::string& text : spot.saveData->fillings) {
            const FillingString::Indices picks = FillingString::Read(text);
            // Entry 0 of the parsed filling picks the shape and entry 2 the colour. Each is
            // checked by itself, so a missing one still leaves the other icon in the cell.
            const ItemData* form = At(catalogue.fillExplosionForm, picks[0]);
            const ItemData* colour = At(catalogue.fillExplosionColor, picks[2]);
            Engine::RectTransform& cell = UiBox(GetScene(), "Burst" + std::to_string(index++), *row, {0.0f, 0.5f},
                                                {0.5f, 0.5f}, {kIcon, kIcon}, {0, 0});
            if (colour) {
                auto& ring = cell.GetGameObject().AddComponent<Engine::Image>();
                ring.sprite = colour->icon;
                ring.raycastTarget = false;
            }
            if (form) {
                Engine::RectTransform& shape =
                    UiBox(GetScene(), "Form", cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {kIcon * 0.7f, kIcon * 0.7f}, {0, 0});
                auto& image = shape.GetGameObject().AddComponent<Engine::Image>();
                image.sprite = form->icon;
                image.raycastTarget = false;
            }
        }
    }

    std::string shown = "-";  // nothing has been shown yet
};

// Before the sale clears the place: the firework leaves the shelf with a hop and a spin.
void AnimateSale(StageStorageScreen& stage, int place, Engine::Button& sell) {
    Engine::Ref<StageStorageScreen> stageRef(stage);
    sell.onClick.Add([stageRef, place] {
        if (!stageRef || place < 0 || static_cast<std::size_t>(place) >= stageRef->storagePlaces.size()) return;
        StoragePlace& spot = stageRef->storagePlaces[static_cast<std::size_t>(place)];
        if (spot.IsEmpty() || !spot.parent || spot.parent->ChildCount() == 0) return;
        Engine::Transform& firework = spot.parent->GetChild(0);
        // Out of the place, so the sale finds it already gone and the shelf is free at once.
        firework.SetParent(nullptr, true);
        // Read after the detach, which keeps the world pose, so the hop is measured from where the
        // model is seen.
        const glm::vec3 from = firework.Position();
        Engine::Ref<Engine::GameObject> doomed(&firework.GetGameObject());
        // The hop runs from 0 to 0.18 s and the spin from 0 to 0.45 s. The shrink starts at 0.18 s
        // and lasts 0.27 s, so it ends with the spin at 0.45 s, when the callback destroys the
        // model.
        Engine::Tweens::NewSequence(stageRef->GetScene())
            .Append(Engine::Tweens::Move(firework, from + glm::vec3(0.0f, 0.12f, 0.0f), 0.18f))
            .Join(Engine::Tweens::Rotate(firework, firework.EulerAngles() + glm::vec3(0.0f, 360.0f, 0.0f), 0.45f,
                                         Engine::RotateMode::FAST_BEYOND_360))
            .Insert(0.18f, Engine::Tweens::Scale(firework, glm::vec3(0.0f), 0.27f).SetEase(Engine::Ease::IN_CUBIC))
            .AppendCallback([doomed] {
                if (doomed) doomed->GetScene().Destroy(*doomed);
            });
    });
}

}  // namespace

void AddShelfBadges(StageStorageScreen& stage) {
    Engine::Scene& scene = stage.GetScene();
    for (std::size_t i = 0; i < stage.storagePlaces.size(); ++i) {
        ShelfView* view = stage.storagePlaces[i].shelfView.Get();
        if (!view) continue;
        // Along the slot's foot, under the firework, clear of the context buttons' middle.
        Engine::RectTransform& row =
            UiBox(scene, "Badge", view->GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {210, kIcon}, {0, 8});
        // Three 64-unit icons with two gaps of 4 take 200 of the row's 210 units.
        auto& layout = row.GetGameObject().AddComponent<Engine::HorizontalLayout>();
        layout.spacing = 4;
        // As the first sibling the row is drawn beneath the slot's other children.
        row.SetSiblingIndex(0);
        auto& badge = view->GetGameObject().AddComponent<ShelfBadge>();
        badge.stage = &stage;
        badge.place = static_cast<int>(i);
        badge.row = &row;
        if (view->buttonSell) AnimateSale(stage, static_cast<int>(i), *view->buttonSell);
    }
}

}  // namespace Fireworks::Content
