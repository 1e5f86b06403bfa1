#include "content/Storage.h"

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "content/ContentAssets.h"
#include "content/ShelfBadges.h"
#include "content/UiKit.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIViewData.h"
#include "game/menus/NotPlaceWindow.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/menus/StorageScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

// Keeps a UI rectangle over a point of the 3D world, as the main camera sees it.
class ScreenAnchor : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    glm::vec3 offset{0.0f};  // world units above the target

    void LateUpdate() override {
        Engine::Camera* camera = Engine::Camera::Main(GetScene());
        if (!camera || !target) return;
        const glm::vec3 screen = camera->WorldToScreenPoint(target->Position() + offset);
        if (screen.z <= 0.0f) return;
        GetTransform().SetPosition({screen.x, screen.y, 0.0f});
    }
};

struct StorageArt {
    const Engine::Sprite* slot = nullptr;
    const Engine::Sprite* launch = nullptr;
    const Engine::Sprite* sell = nullptr;
    const Engine::Sprite* panel = nullptr;
};

void DrawPill(Engine::Canvas2D& art, const Engine::Rect& body, const glm::vec4& top, const glm::vec4& bottom) {
    const float radius = body.height * 0.5f;
    art.FillRoundedRect({body.x - 3, body.y - 7, body.width + 6, body.height + 6}, radius + 3,
                        glm::vec4(0, 0, 0, 0.25f));
    art.FillRoundedRect(body, radius, Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, top, bottom));
    art.FillRoundedRect({body.x + 18, body.y + body.height * 0.55f, body.width - 36, body.height * 0.36f},
                        radius * 0.6f, glm::vec4(1, 1, 1, 0.22f));
    art.StrokeRoundedRect(body, radius, 4, glm::vec4(glm::vec3(bottom) * 0.7f, 1.0f));
}

StorageArt DrawStorageArt(ContentAssets& assets) {
    Engine::Canvas2D art(512, 512);
    // A soft frame that marks each shelf place as something to tap.
    const Engine::Rect slotCell{0, 0, 240, 260};
    art.FillRoundedRect({8, 8, 224, 244}, 30, glm::vec4(1.0f, 0.85f, 0.5f, 0.06f));
    art.StrokeRoundedRect({8, 8, 224, 244}, 30, 5, glm::vec4(1.0f, 0.85f, 0.5f, 0.35f));
    const Engine::Rect launchCell{256, 0, 220, 100};
    DrawPill(art, {262, 10, 208, 82}, {1.0f, 0.62f, 0.26f, 1}, {0.86f, 0.34f, 0.12f, 1});
    const Engine::Rect sellCell{256, 110, 220, 100};
    DrawPill(art, {262, 120, 208, 82}, {0.40f, 0.85f, 0.45f, 1}, {0.12f, 0.55f, 0.25f, 1});
    const Engine::Rect panelCell{0, 270, 240, 240};
    art.FillRoundedRect({6, 276, 228, 228}, 28, glm::vec4(0.06f, 0.06f, 0.18f, 0.85f));
    art.StrokeRoundedRect({6, 276, 228, 228}, 28, 4, glm::vec4(1.0f, 0.80f, 0.40f, 0.8f));
    const Engine::Texture& texture = assets.textures.emplace_back(art.ToTexture("StorageArt"));
    StorageArt out;
    out.slot = &assets.sprites.emplace_back(&texture, slotCell, "ShelfSlot");
    out.launch = &assets.sprites.emplace_back(&texture, launchCell, "ShelfLaunch");
    out.sell = &assets.sprites.emplace_back(&texture, sellCell, "ShelfSell");
    out.panel = &assets.sprites.emplace_back(&texture, panelCell, "ShelfPanel");
    return out;
}

ShelfView& BuildShelfView(Engine::Scene& scene, Engine::Transform& parent, Engine::Transform& spot, const UiArt& art,
                          const StorageArt& own, int index) {
    Engine::RectTransform& rect =
        UiBox(scene, "Shelf" + std::to_string(index), parent, {0.0f, 0.0f}, {0.5f, 0.5f}, {220, 250}, {-1000, -1000});
    rect.GetGameObject().AddComponent<Engine::Image>().sprite = own.slot;
    rect.GetGameObject().AddComponent<Engine::Button>();
    auto& anchor = rect.GetGameObject().AddComponent<ScreenAnchor>();
    anchor.target = &spot;
    anchor.offset = {0.0f, 0.2f, 0.0f};
    auto& view = rect.GetGameObject().AddComponent<ShelfView>();

    // The context buttons stay inside the shelf's own frame, clear of the neighbours'.
    Engine::RectTransform& buttons = UiFill(scene, "ContextButtons", rect);
    buttons.GetGameObject().AddComponent<Engine::Image>().sprite = own.panel;
    Engine::RectTransform& launch =
        UiBox(scene, "ButtonLaunch", buttons, {0.5f, 0.5f}, {0.5f, 0.5f}, {196, 88}, {0, 28});
    view.buttonLaunch = &SpriteButton(scene, launch, own.launch, "Launch", 40);
    Engine::RectTransform& sell = UiBox(scene, "ButtonSell", buttons, {0.5f, 0.5f}, {0.5f, 0.5f}, {196, 88}, {0, -72});
    view.buttonSell = &SpriteButton(scene, sell, own.sell, "Sell 100", 40);
    Engine::RectTransform& close =
        UiBox(scene, "ButtonClose", buttons, {1.0f, 1.0f}, {0.5f, 0.5f}, {72, 72}, {-14, -14});
    view.buttonClose = &SpriteButton(scene, close, art.closeButton, "", 0);
    view.contextButtonsParent = &buttons;
    buttons.GetGameObject().SetActive(false);
    return view;
}

}  // namespace

void BuildStorage(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, const StorageParts& parts,
                  StagesManager& stages, StageStorageScreen& stage) {
    const StorageArt own = DrawStorageArt(assets);
    stage.stagesManager = &stages;
    Engine::Transform& screenRoot = parts.screen->GetTransform();
    // Behind the title bar and the buttons, so those stay on top of the shelves.
    Engine::RectTransform& shelves = UiFill(scene, "Shelves", screenRoot);
    shelves.SetSiblingIndex(0);
    for (std::size_t i = 0; i < parts.spots.size(); ++i) {
        StoragePlace place;
        place.parent = parts.spots[i];
        place.shelfView = &BuildShelfView(scene, shelves, *parts.spots[i], art, own, static_cast<int>(i));
        stage.storagePlaces.push_back(place);
    }
    AddShelfBadges(stage);

    auto& screen = parts.screen->GetGameObject().AddComponent<StorageScreen>();
    screen.stagesManager = &stages;
    screen.buttonMenu = parts.menuButton;
    Engine::RectTransform& area =
        UiBox(scene, "ButtonArea", screenRoot, {0.5f, 0.0f}, {0.5f, 0.0f}, {640, 170}, {0, 120});
    screen.buttonArea = &SpriteButton(scene, area, art.menuButton, "Launch site", 60);

    Engine::Transform& window = parts.notPlaceWindow->GetTransform();
    Engine::RectTransform& panel = UiBox(scene, "Panel", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 640}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 140}, {0, -30});
    Label(scene, "Text", heading, "No free shelf", 64, kCream);
    Engine::RectTransform& body = UiBox(scene, "Message", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, 220}, {0, 30});
    Label(scene, "Text", body, "Every shelf holds a firework.\nSell or launch one to make room.", 44, glm::vec4(1.0f))
        .lineSpacing = 1.1f;
    Engine::RectTransform& go = UiBox(scene, "ButtonStorage", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {540, 150}, {0, 50});
    auto& notPlace = parts.notPlaceWindow->GetGameObject().AddComponent<NotPlaceWindow>();
    notPlace.buttonStorage = &SpriteButton(scene, go, art.primaryButtons[1], "Storage", 60, 150);
    notPlace.storageScreen = parts.screen;
    notPlace.stagesManager = &stages;
}

}  // namespace Fireworks::Content
