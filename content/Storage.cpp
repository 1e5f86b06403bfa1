/*
 * Builds the storage screen: a tappable frame over each shelf spot, its pop-up of actions, the
 * screen's own buttons, the shelf show and the window for a full shelf. BuildStorage draws the
 * art, then makes the screen controls, since the list of areas a pop-up must keep off is gathered
 * from them before the shelves are built. Each spot then becomes a StoragePlace in the stage, and
 * the badges are added once all places exist. At run time a ScreenAnchor on each frame follows its
 * spot through the camera and positions the open pop-up.
 */
#include "content/Storage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/Areas.h"
#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/PlayerNames.h"
#include "content/ShelfBadges.h"
#include "content/UiKit.h"
#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIViewData.h"
#include "game/menus/NotPlaceWindow.h"
#include "game/menus/ShelfShow.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/menus/StorageScreen.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

// Keeps a UI rectangle over a point of the 3D world, as the main camera sees it,
// and its pop-up beside it: under it or over it, wherever the pop-up keeps
// inside the safe area and off the screen's own controls, so it never covers
// the firework it is about.
class ScreenAnchor : public Engine::Component {
public:
    // The world point followed; while it is unset the frame stays where it was.
    Engine::Ref<Engine::Transform> target;
    glm::vec3 offset{0.0f};  // world units above the target
    Engine::Ref<Engine::RectTransform> popUp;
    std::vector<Engine::Ref<Engine::RectTransform>> avoid;  // the screen's controls the pop-up keeps off

    void LateUpdate() override {
        // Projected in LateUpdate, after the frame's ordinary updates, so that movement made there
        // is already included.
        Engine::Camera* camera = Engine::Camera::Main(GetScene());
        if (!camera || !target) return;
        const glm::vec3 screen = camera->WorldToScreenPoint(target->Position() + offset);
        // A point at or behind the camera has no usable screen position, so the frame keeps its
        // last one.
        if (screen.z <= 0.0f) return;
        // Must come before PlacePopUp, which measures the frame's rectangle at its new position.
        GetTransform().SetPosition({screen.x, screen.y, 0.0f});
        if (popUp && popUp->GetGameObject().ActiveSelf()) PlacePopUp();
    }

private:
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        // Strict comparisons: rectangles that merely share an edge do not overlap.
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }
    void PlacePopUp() {
        // Needs a RectTransform under a canvas for the scale factor; otherwise the pop-up stays
        // where it is.
        auto* own = dynamic_cast<Engine::RectTransform*>(&GetTransform());
        const Engine::Canvas* canvas = own ? own->RootCanvas() : nullptr;
        if (!canvas) return;
        const float scale = canvas->ScaleFactor();
        const Engine::Rect shelf = own->WorldRect();
        const Engine::Rect safe = GetScene().GetPlatform().SafeArea();
        // Everything from here on is in screen pixels. The pop-up's size and the gap are in canvas
        // units, so both are multiplied by the canvas scale to be compared with the world
        // rectangles and the safe area.
        const glm::vec2 size = popUp->Size() * scale;
        const float gap = 8.0f * scale;
        // Centres the pop-up on the shelf, then pushes it inside the safe area. For a safe area
        // from 0 to 1080 at scale 1, an 824-wide pop-up may start between 8 and 248, so a shelf
        // centred at 900, which asks for 488, gets 248. The inner max keeps the upper limit from
        // dropping below the lower one, which std::clamp forbids; a pop-up too wide to fit then
        // starts at the left gap.
        const float x = std::clamp(shelf.x + shelf.width * 0.5f - size.x * 0.5f, safe.x + gap,
                                   std::max(safe.x + gap, safe.XMax() - gap - size.x));
        const Engine::Rect below{x, shelf.y - gap - size.y, size.x, size.y};
        const Engine::Rect above{x, shelf.YMax() + gap, size.x, size.y};
        // Tests height only against the safe area, since x has been clamped already. Controls that
        // are destroyed or hidden do not block a place.
        const auto fits = [&](const Engine::Rect& r) {
            if (r.y < safe.y || r.YMax() > safe.YMax()) return false;
            for (const Engine::Ref<Engine::RectTransform>& other : avoid)
                if (other && other->GetGameObject().ActiveInHierarchy() && Overlap(other->WorldRect(), r)) return false;
            return true;
        };
        // Below is preferred. Above is taken only when below does not fit and above does, so with
        // no good place the pop-up still goes below.
        const Engine::Rect chosen = fits(below) || !fits(above) ? below : above;
        // The chosen rectangle is given by its lower left corner, while SetPosition moves the
        // pivot. With a pivot of (0.5, 1) the point passed is the middle of the top edge.
        const glm::vec2 pivot = popUp->Pivot();
        popUp->SetPosition({chosen.x + pivot.x * size.x, chosen.y + pivot.y * size.y, 0.0f});
    }
};

// Sprites cut from the one storage sheet. The pointers refer to elements of the ContentAssets and
// own nothing.
struct StorageArt {
    const Engine::Sprite* slot = nullptr;
    const Engine::Sprite* launch = nullptr;
    const Engine::Sprite* sell = nullptr;
    const Engine::Sprite* share = nullptr;
    const Engine::Sprite* panel = nullptr;
};

void DrawPill(Engine::Canvas2D& art, const Engine::Rect& body, const glm::vec4& top, const glm::vec4& bottom) {
    // Half the height as radius makes the ends full half circles.
    const float radius = body.height * 0.5f;
    // The shadow is 3 wider on each side and reaches 7 below the body, while its top ends 1 under
    // the body's top, so it shows mainly underneath.
    art.FillRoundedRect({body.x - 3, body.y - 7, body.width + 6, body.height + 6}, radius + 3,
                        glm::vec4(0, 0, 0, 0.25f));
    art.FillRoundedRect(body, radius, Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, top, bottom));
    // A pale band from 55% to 91% of the height gives the gloss.
    art.FillRoundedRect({body.x + 18, body.y + body.height * 0.55f, body.width - 36, body.height * 0.36f},
                        radius * 0.6f, glm::vec4(1, 1, 1, 0.22f));
    art.StrokeRoundedRect(body, radius, 4, glm::vec4(glm::vec3(bottom) * 0.7f, 1.0f));
}

StorageArt DrawStorageArt(ContentAssets& assets) {
    // Each cell must enclose what the painter below draws for it, shadow and outline included. The
    // launch pill, for example, spans 262 to 470 and its shadow 259 to 473, inside a cell from 256
    // to 476. The painter uses its own numbers, so moving a piece means changing both places.
    const Engine::Rect slotCell{0, 0, 240, 260};
    const Engine::Rect launchCell{256, 0, 220, 100};
    const Engine::Rect sellCell{256, 110, 220, 100};
    const Engine::Rect shareCell{256, 220, 220, 100};
    const Engine::Rect panelCell{0, 270, 240, 240};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("StorageArt", [&] {
        Engine::Canvas2D art(512, 512);
        // A soft frame that marks each shelf place as something to tap.
        art.FillRoundedRect({8, 8, 224, 244}, 30, glm::vec4(1.0f, 0.85f, 0.5f, 0.06f));
        art.StrokeRoundedRect({8, 8, 224, 244}, 30, 5, glm::vec4(1.0f, 0.85f, 0.5f, 0.35f));
        DrawPill(art, {262, 10, 208, 82}, {1.0f, 0.62f, 0.26f, 1}, {0.86f, 0.34f, 0.12f, 1});
        DrawPill(art, {262, 120, 208, 82}, {0.40f, 0.85f, 0.45f, 1}, {0.12f, 0.55f, 0.25f, 1});
        DrawPill(art, {262, 230, 208, 82}, {0.42f, 0.66f, 1.0f, 1}, {0.16f, 0.32f, 0.78f, 1});
        art.FillRoundedRect({6, 276, 228, 228}, 28, glm::vec4(0.06f, 0.06f, 0.18f, 0.85f));
        art.StrokeRoundedRect({6, 276, 228, 228}, 28, 4, glm::vec4(1.0f, 0.80f, 0.40f, 0.8f));
        return art.ToTexture("StorageArt");
    }));
    StorageArt out;
    // All five sprites share the one texture and differ only in their cell.
    out.slot = &assets.sprites.emplace_back(&texture, slotCell, "ShelfSlot");
    out.launch = &assets.sprites.emplace_back(&texture, launchCell, "ShelfLaunch");
    out.sell = &assets.sprites.emplace_back(&texture, sellCell, "ShelfSell");
    out.share = &assets.sprites.emplace_back(&texture, shareCell, "ShelfShare");
    out.panel = &assets.sprites.emplace_back(&texture, panelCell, "ShelfPanel");
    return out;
}

ShelfView& BuildShelfView(Engine::Scene& scene, Engine::Transform& parent, Engine::Transform& spot, const UiArt& art,
                          const StorageArt& own, int index,
                          const std::vector<Engine::Ref<Engine::RectTransform>>& avoid) {
    // Starts far off the canvas, so the frame is not seen at the corner before ScreenAnchor first
    // projects its spot. The centre pivot puts the middle of the frame on the projected point.
    Engine::RectTransform& rect = UiBox(scene, PlayerNames::kShelfPrefix + std::to_string(index), parent, {0.0f, 0.0f},
                                        {0.5f, 0.5f}, {220, 250}, {-1000, -1000});
    // Landscape shows the shelves smaller: the frames keep apart.
    Landscape(rect, {0.0f, 0.0f}, {0.5f, 0.5f}, {196, 216}, {-1000, -1000});
    rect.GetGameObject().AddComponent<Engine::Image>().sprite = own.slot;
    // A bare button with no caption: the whole frame is the tap area.
    rect.GetGameObject().AddComponent<Engine::Button>();
    auto& anchor = rect.GetGameObject().AddComponent<ScreenAnchor>();
    anchor.target = &spot;
    // Raises the followed point 0.2 units above the spot, so the frame surrounds the firework
    // rather than its foot.
    anchor.offset = {0.0f, 0.2f, 0.0f};
    auto& view = rect.GetGameObject().AddComponent<ShelfView>();

    // The context buttons in a row beside the shelf (ScreenAnchor places it), thumb-sized.
    Engine::RectTransform& buttons =
        UiBox(scene, "ContextButtons", rect, {0.5f, 0.0f}, {0.5f, 1.0f}, {824, 160}, {0, -8});
    // The backing panel sits on the same object as the row, so the action buttons are its children
    // and are shown and hidden with it.
    buttons.GetGameObject().AddComponent<Engine::Image>().sprite = own.panel;
    // The row is 824 wide. Launch takes 16 to 226, share 238 to 448 and sell 460 to 670, each with
    // a 12-unit gap between. Close is anchored to the right edge and takes 680 to 808, so widening
    // a button or adding one means widening the row too.
    Engine::RectTransform& launch =
        UiBox(scene, PlayerNames::kButtonLaunch, buttons, {0.0f, 0.5f}, {0.0f, 0.5f}, {210, 128}, {16, 0});
    view.buttonLaunch = &SpriteButton(scene, launch, own.launch, "Launch", 42);
    Engine::RectTransform& share =
        UiBox(scene, "ButtonShare", buttons, {0.0f, 0.5f}, {0.0f, 0.5f}, {210, 128}, {238, 0});
    view.buttonShare = &SpriteButton(scene, share, own.share, "Share", 42);
    Engine::RectTransform& sell =
        UiBox(scene, PlayerNames::kButtonSell, buttons, {0.0f, 0.5f}, {0.0f, 0.5f}, {210, 128}, {460, 0});
    view.buttonSell = &SpriteButton(scene, sell, own.sell, "Sell 100", 42);
    Engine::RectTransform& close =
        UiBox(scene, PlayerNames::kButtonClose, buttons, {1.0f, 0.5f}, {1.0f, 0.5f}, {128, 128}, {-16, 0});
    view.buttonClose = &SpriteButton(scene, close, art.closeButton, "", 0);
    anchor.popUp = &buttons;
    // The vector is copied, so every shelf has its own list and later additions to the caller's
    // list would not reach it.
    anchor.avoid = avoid;
    view.contextButtonsParent = &buttons;
    // Closed at first. ScreenAnchor skips placing it while it is inactive and does so from the
    // first LateUpdate after it is opened.
    buttons.GetGameObject().SetActive(false);
    return view;
}

}  // namespace

void BuildStorage(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, const StorageParts& parts,
                  StagesManager& stages, StageStorageScreen& stage) {
    // The parts' screen, notPlaceWindow and every spot are dereferenced without a check and must
    // not be null; menuButton may be.
    const StorageArt own = DrawStorageArt(assets);
    stage.stagesManager = &stages;
    Engine::Transform& screenRoot = parts.screen->GetTransform();
    auto& screen = parts.screen->GetGameObject().AddComponent<StorageScreen>();
    screen.stagesManager = &stages;
    screen.buttonMenu = parts.menuButton;
    // In portrait this button covers -470 to 130 from the centre and the show button 190 to 490,
    // leaving 60 units between them.
    Engine::RectTransform& area =
        UiBox(scene, "ButtonArea", screenRoot, {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 170}, {-170, 120});
    Landscape(area, {1.0f, 0.0f}, {1.0f, 0.0f}, {440, 150}, {-24, 40});
    screen.buttonArea = &SpriteButton(scene, area, art.menuButton, "Launch site", 56);
    Engine::RectTransform& showBox =
        UiBox(scene, "ButtonShow", screenRoot, {0.5f, 0.0f}, {0.5f, 0.0f}, {300, 170}, {340, 120});
    Landscape(showBox, {1.0f, 0.5f}, {1.0f, 0.5f}, {300, 150}, {-24, 150});
    Engine::Button& showButton = SpriteButton(scene, showBox, art.menuButton, "Show", 56);

    // A shelf's pop-up keeps off the title bar, the money counter and the launch-site and show buttons.
    std::vector<Engine::Ref<Engine::RectTransform>> avoid{&area, &showBox};
    if (parts.menuButton)
        if (auto* bar = dynamic_cast<Engine::RectTransform*>(parts.menuButton->GetTransform().Parent()))
            avoid.emplace_back(bar);
    // Found by name, so the money header must already be in the scene for pop-ups to keep off it.
    // If it is absent the list simply goes without it.
    if (Engine::GameObject* header = scene.Find("MoneyHeader"))
        if (auto* panel = dynamic_cast<Engine::RectTransform*>(&header->GetTransform())) avoid.emplace_back(panel);
    // Behind the title bar and the buttons, so those stay on top of the shelves.
    Engine::RectTransform& shelves = UiFill(scene, "Shelves", screenRoot);
    shelves.SetSiblingIndex(0);
    for (std::size_t i = 0; i < parts.spots.size(); ++i) {
        StoragePlace place;
        place.parent = parts.spots[i];
        // The index is used both for the frame's name and, through the push order, for the place
        // in storagePlaces, so the two agree when the list starts empty.
        place.shelfView = &BuildShelfView(scene, shelves, *parts.spots[i], art, own, static_cast<int>(i), avoid);
        stage.storagePlaces.push_back(place);
    }
    // Needs the finished list, because it walks the places and uses each one's shelf view and sell
    // button.
    AddShelfBadges(stage);

    // The show of the shelf: a row of pads at the launch site, seen from far enough back to take in every burst.
    Engine::GameObject& pads = scene.CreateObject("ShowPads");
    pads.GetTransform().SetPosition(kLaunchSite);
    Engine::GameObject& wide = scene.CreateObject("CameraShow");
    const glm::vec3 eye = kLaunchSite + glm::vec3(0.0f, 5.0f, -52.0f);
    wide.GetTransform().SetPosition(eye);
    // The eye is 52 units back and 5 up, looking at a point 26 above the site. That is a rise of
    // 21 over 52, about 22 degrees upward, which leaves room for the sky over the pads.
    wide.GetTransform().SetRotation(Engine::LookRotation(kLaunchSite + glm::vec3(0.0f, 26.0f, 0.0f) - eye));
    auto& wideCamera = wide.AddComponent<Engine::VirtualCamera>();
    wideCamera.fieldOfView = 70.0f;
    wideCamera.SetPriority(0);
    auto& show = parts.screen->GetGameObject().AddComponent<ShelfShow>();
    show.storage = &stage;
    show.launchPosition = &pads.GetTransform();
    show.showCamera = &wideCamera;
    show.buttonShow = &showButton;
    show.buttonShowLabel = showButton.GetGameObject().GetComponentInChildren<Engine::Text>(true);
    // The show button is left out of this list, so it stays on screen while the shelves and the
    // launch-site button are hidden.
    show.hideDuringShow = {&shelves.GetGameObject(), &area.GetGameObject()};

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
    // Uses the face of the main menu's storage button, whose icon badge sits at the left, hence
    // the same 150 inset for the caption.
    notPlace.buttonStorage = &SpriteButton(scene, go, art.primaryButtons[1], "Storage", 60, 150);
    notPlace.storageScreen = parts.screen;
    notPlace.stagesManager = &stages;
}

}  // namespace Fireworks::Content
