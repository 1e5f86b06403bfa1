/*
 * Sets up a scene for dragging items by pointer: a scrolling strip of cells, a drop zone, a ground
 * plane under a camera, and a drag manager wired to them. Models and cells come from template
 * functions in the asset library, which run when something is spawned and not when they are
 * registered. A test fills the strip with Build, drives the pointer to the screen points named
 * here, and reads the outcome from the recorded spawns, completions and log lines. The
 * constructor's order matters, because the manager is handed pointers that earlier steps created.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "game/data/ItemData.h"
#include "game/picking/ItemDragManager.h"
#include "game/picking/ItemFinishTrigger.h"
#include "game/picking/ItemUIView.h"
#include "game/picking/MovableItem.h"
#include "game/stages/StageSelectTube.h"
#include "game/stages/StagesManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PointerDriver.h"

namespace PickingTests {

// Screen layout (pixels, origin bottom-left): the strip along the bottom
// (y 0..400) with 240-wide cells, the open workshop above it, and the drop
// zone at the top (y 1200..1800). A camera looks straight down on a ground
// plane, so every point off the UI has a surface under it.
constexpr glm::vec2 kWorkshop{540, 800};
// Also between the strip's top (400) and the zone's bottom (1200), so a drag from kWorkshop to
// here crosses nothing but ground.
constexpr glm::vec2 kWorkshopOther{300, 700};
constexpr glm::vec2 kDropZone{540, 1500};
// With the strip unscrolled this falls in slot 3 (x 720 to 960), so after building four or more
// items there is a cell under it.
constexpr glm::vec2 kOverStrip{900, 200};
// The middle of a 240-wide slot while the strip is unscrolled: index 2 gives x 600, and Build puts
// that cell at 500 to 700. Index 4 gives 1080, the strip's right edge, so indices 0 to 3 are the
// ones inside it.
inline glm::vec2 CellPoint(int index) { return {static_cast<float>(index) * 240.0f + 120.0f, 200.0f}; }

// The model template: its grip sits one unit below the root, its crafting
// anchor half a unit to the side.
constexpr glm::vec3 kGripLocal{0.0f, -1.0f, 0.0f};
// It points along a different axis from the grip, so a model placed by the wrong anchor lands
// somewhere measurably different.
constexpr glm::vec3 kCraftLocal{0.5f, 0.0f, 0.0f};

class PickingFixture : public UiTests::UiFixture {
protected:
    // The cell template must be registered before library.Find("Cell") runs below, and the strip,
    // zone and finish point must exist before the manager takes their pointers.
    PickingFixture() {
        scene->Assets().SetLibrary(&library);
        AddModel("Tube");
        AddModel("Cap");
        AddCellTemplate();

        auto& audioObject = Create("Audio");
        // Kept inactive until the sounds are listed, so that activation finds them in place.
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<Tamber::Audio::AudioManager>();
        audio->isDebug = true;
        // 480 samples at 48000 a second make each clip 10 ms long.
        for (const char* key : {"Take", "Drop", "Purchase"})
            audio->sounds.push_back({key, Engine::AudioClip::Create(key, std::vector<float>(480, 0.1f), 1, 48000)});
        audioObject.SetActive(true);

        auto& cameraObject = Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 10, 0});
        cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->isMain = true;
        Create("Ground").AddComponent<Engine::PlaneCollider>();

        auto& stagesObject = Create("Stages");
        // The stage machine and its tube stage are left inactive; the drag manager learns of them
        // just through the stageName callback below.
        stagesObject.SetActive(false);
        stages = &stagesObject.AddComponent<Fireworks::StagesManager>();
        auto& tubeStageObject = Create("StageSelectTube");
        tubeStageObject.SetActive(false);
        tubeStage = &tubeStageObject.AddComponent<Fireworks::StageSelectTube>();
        stages->currentStage = tubeStage;

        Engine::RectTransform& strip = Panel("Strip", {0, 0, 1080, 400});
        stripTrigger = &strip.GetGameObject().AddComponent<Engine::EventTrigger>();
        scroll = &strip.GetGameObject().AddComponent<Engine::ScrollView>();
        // 2400 wide inside a strip of 1080, which leaves 1320 pixels to scroll and room for ten
        // slots of 240.
        content = &Box("Content", {0, 0, 2400, 400}, &strip);
        scroll->content = content;

        Engine::RectTransform& zone = Panel("DropZone", {0, 1200, 1080, 600});
        zoneTrigger = &zone.GetGameObject().AddComponent<Fireworks::ItemFinishTrigger>();

        finish = &Create("Finish").GetTransform();
        // Away from the origin and turned, so a test can tell an item that took this position and
        // rotation from one left at its defaults.
        finish->SetPosition({2, 0, 3});
        finish->SetEulerAngles({0, 90, 0});

        auto& screen = Create("Screen");
        manager = &screen.AddComponent<Fireworks::ItemDragManager>();
        // Asks the stage machine at the time of the call, so a test may change currentStage after
        // construction.
        manager->stageName = [this] { return stages->GetCurrentStageName(); };
        manager->itemUIPrefab = library.Find("Cell");
        manager->itemsParent = content;
        manager->finishTrigger = zoneTrigger;
        manager->scroll = scroll;
        manager->backgroundTrigger = stripTrigger;
        manager->itemFinishPosition = finish;
        manager->onSpawnItem.Add([this](Engine::Transform& t) { spawned.push_back(&t); });
        manager->onCompleteDragItem.Add([this](bool arrived) { completions.push_back(arrived); });

        // The index in this list is the slot in the strip once built: two free tubes at 0 and 1, a
        // cap behind an ad at 2, a cap costing 30 at 3.
        items = {Item("Tube", Fireworks::EnTypeLock::FREE), Item("Tube", Fireworks::EnTypeLock::FREE),
                 Item("Cap", Fireworks::EnTypeLock::AD), Item("Cap", Fireworks::EnTypeLock::CURRENCY, 30)};
    }
    // Members of this class are destroyed before those of its base, so the scene must go first,
    // while the library, sprites and lists its objects point to still exist.
    ~PickingFixture() override { scene.reset(); }

    Fireworks::ItemData Item(const std::string& model, Fireworks::EnTypeLock lock, int price = 0) {
        Fireworks::ItemData item;
        // Points at the fixture's own sprite, so an item must not be used after the fixture is
        // gone.
        item.icon = &iconSprite;
        item.model = Engine::AssetRef(model);
        item.typeLock = lock;
        item.price = price;
        return item;
    }

    // Builds the strip and lays its cells out side by side, as the strip's layout would.
    void Build(const std::vector<Fireworks::ItemData>& list) {
        manager->Init(list);
        // A null view is skipped but its slot stays empty, because the position comes from the
        // index and not from a count of views.
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (Fireworks::ItemUIView* view = manager->GetView(i)) {
                // The cast holds because the "Cell" template creates its object with a
                // RectTransform.
                auto& rect = static_cast<Engine::RectTransform&>(view->GetTransform());
                // Index 2 starts at x 500: a 200-wide cell in a 240-wide slot leaves 20 on either
                // side, and a height of 300 from y 50 leaves 50 above and below.
                rect.SetAnchoredPosition({static_cast<float>(i) * 240.0f + 20.0f, 50.0f});
            }
        StepFrames(1);
    }

    // Counts log lines that contain "Play " and the key. The match is by substring, so a key that
    // began another key's name would count both; Take, Drop and Purchase do not clash.
    int Plays(std::string_view key) const {
        const std::string line = "Play " + std::string(key);
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                              [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }

    // The ground point under a screen position.
    glm::vec3 Surface(glm::vec2 screen) const {
        // EXPECT_TRUE records a miss without stopping, so after a miss the caller gets the point
        // of an unfilled hit.
        Engine::RaycastHit hit;
        EXPECT_TRUE(Engine::Physics::Raycast(*scene, camera->ScreenPointToRay(screen), hit));
        return hit.point;
    }

    // Accepts a distance under 0.001, and on failure prints both points, which a plain comparison
    // inside EXPECT_TRUE would not.
    static testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
        if (glm::distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x << ", "
               << expected.y << ", " << expected.z << ")";
    }

    // The model must carry a MovableItem whose grip is set, as AddModel arranges; neither is
    // checked. An unturned model at the origin gives (0, -1, 0).
    static glm::vec3 GripOf(const Engine::Transform& model) {
        return model.GetGameObject().GetComponent<Fireworks::MovableItem>()->grippingPosition->Position();
    }

    // Declared first, so capturing has begun before the constructor's body creates anything.
    Engine::ScopedLogCapture log;
    Engine::AssetLibrary library;
    Engine::Sprite iconSprite;
    // Three separate sprites, so a test can tell by address which background a cell wears.
    Engine::Sprite freeSprite, adSprite, moneySprite;
    Tamber::Audio::AudioManager* audio = nullptr;
    Engine::Camera* camera = nullptr;
    Fireworks::StagesManager* stages = nullptr;
    Fireworks::StageSelectTube* tubeStage = nullptr;
    Engine::EventTrigger* stripTrigger = nullptr;
    Engine::ScrollView* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Fireworks::ItemFinishTrigger* zoneTrigger = nullptr;
    Engine::Transform* finish = nullptr;
    Fireworks::ItemDragManager* manager = nullptr;
    std::vector<Fireworks::ItemData> items;
    // Refs, not raw pointers: an entry turns false once its object is destroyed, so a test can
    // check that a spawned model is gone.
    std::vector<Engine::Ref<Engine::Transform>> spawned;
    std::vector<bool> completions;

private:
    void AddModel(const std::string& key) {
        // The object is named "Model" whichever key spawned it, so its name does not tell a tube
        // from a cap.
        library.Add(key, [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& model = s.CreateObject("Model", parent);
            auto& grip = s.CreateObject("Grip", &model.GetTransform());
            grip.GetTransform().SetLocalPosition(kGripLocal);
            auto& craft = s.CreateObject("Craft", &model.GetTransform());
            craft.GetTransform().SetLocalPosition(kCraftLocal);
            auto& movable = model.AddComponent<Fireworks::MovableItem>();
            // Both anchors are children of the model, so they follow it as it moves and turns.
            movable.grippingPosition = &grip.GetTransform();
            movable.craftingPosition = &craft.GetTransform();
            return model;
        });
    }

    void AddCellTemplate() {
        // Captures this for the sprites, which is why the fixture has to outlive the scene's use
        // of the template.
        library.Add("Cell", [this](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& cell = s.CreateObject<Engine::RectTransform>("Cell", parent);
            auto& rect = static_cast<Engine::RectTransform&>(cell.GetTransform());
            // With anchors and pivot at the bottom left, the position set in Build counts from the
            // content's bottom-left corner to the cell's.
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0, 0});
            rect.SetSizeDelta({200, 300});
            auto& back = cell.AddComponent<Engine::Image>();
            cell.AddComponent<Engine::Button>();
            auto& view = cell.AddComponent<Fireworks::ItemUIView>();
            view.background = &back;
            view.icon = &s.CreateObject<Engine::RectTransform>("Icon", &rect).AddComponent<Engine::Image>();
            // Otherwise the icon, lying over the cell, would catch the pointer in place of the
            // button and background.
            view.icon->raycastTarget = false;
            auto& selection = s.CreateObject<Engine::RectTransform>("Selection", &rect);
            selection.SetActive(false);
            view.selectionIndicator = &selection;
            view.priceAdBackground = &s.CreateObject<Engine::RectTransform>("AdBadge", &rect);
            // The price text is a child of this badge, so hiding the badge hides the price with
            // it.
            auto& moneyBadge = s.CreateObject<Engine::RectTransform>("MoneyBadge", &rect);
            view.priceMoneyBackground = &moneyBadge;
            view.moneyView = &s.CreateObject<Engine::RectTransform>("Price", &moneyBadge.GetTransform())
                                  .AddComponent<Engine::Text>();
            view.freeBackground = &freeSprite;
            view.adBackground = &adSprite;
            view.moneyBackground = &moneySprite;
            return cell;
        });
    }
};

}  // namespace PickingTests
