/*
 * Builds the scrolling row of items at the bottom of a stage screen, with the zone above it where
 * a dragged item is dropped. DrawStripArt supplies the faces as sprites cut from one sheet, and
 * BuildItemStrip lays out the strip, the drop zone and a template for a cell. These are then
 * handed to an ItemDragManager on the screen's own object, which the caller gets back to wire into
 * its stage.
 */
#include "content/ItemStrip.h"

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/PlayerNames.h"
#include "content/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/picking/ItemDragManager.h"
#include "game/picking/ItemFinishTrigger.h"
#include "game/picking/ItemUIView.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

// The strip's own art: cell faces for each lock, the price badges and the selection ring.
struct StripArt {
    const Engine::Sprite* strip = nullptr;
    const Engine::Sprite* freeCell = nullptr;
    const Engine::Sprite* adCell = nullptr;
    const Engine::Sprite* moneyCell = nullptr;
    const Engine::Sprite* badge = nullptr;
    const Engine::Sprite* ring = nullptr;
    const Engine::Sprite* clear = nullptr;
};

// The rectangles serve twice, for painting and for cutting the sprites, so the two can't drift
// apart. They lie in a 512 x 512 sheet without overlapping: the second row, for instance, covers
// 250 to 490, and the badge ends at 400 + 112 = 512.
StripArt DrawStripArt(ContentAssets& assets) {
    const Engine::Rect cells[3] = {{0, 0, 200, 240}, {200, 0, 200, 240}, {0, 250, 200, 240}};
    const Engine::Rect ringCell{200, 250, 200, 240};
    const Engine::Rect badgeCell{400, 0, 112, 56};
    const Engine::Rect stripCell{400, 100, 100, 100};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("StripArt", [&] {
        Engine::Canvas2D art(512, 512);
        const glm::vec4 tops[3] = {{0.98f, 0.94f, 0.86f, 1}, {0.80f, 0.86f, 0.98f, 1}, {0.98f, 0.86f, 0.62f, 1}};
        const glm::vec4 bottoms[3] = {{0.86f, 0.78f, 0.66f, 1}, {0.58f, 0.66f, 0.88f, 1}, {0.88f, 0.66f, 0.32f, 1}};
        for (int i = 0; i < 3; ++i) {
            // The face is inset by 8, so a 200 x 240 cell holds a body of 184 x 224. The margin
            // leaves room for the outline and keeps neighbours that share an edge, such as the
            // first two cells, from touching.
            const Engine::Rect body{cells[i].x + 8, cells[i].y + 8, cells[i].width - 16, cells[i].height - 16};
            art.FillRoundedRect(body, 28, Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, tops[i], bottoms[i]));
            art.StrokeRoundedRect(body, 28, 4, glm::vec4(glm::vec3(bottoms[i]) * 0.7f, 1.0f));
        }
        art.StrokeRoundedRect({ringCell.x + 6, ringCell.y + 6, ringCell.width - 12, ringCell.height - 12}, 30, 10,
                              glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
        art.FillRoundedRect({badgeCell.x + 4, badgeCell.y + 4, badgeCell.width - 8, badgeCell.height - 8}, 22,
                            glm::vec4(0.08f, 0.08f, 0.2f, 0.9f));
        art.FillRoundedRect({stripCell.x + 4, stripCell.y + 4, 92, 92}, 30, glm::vec4(0.05f, 0.05f, 0.16f, 0.7f));
        // The patch runs from 402 to 410, and the Clear sprite is cut from 403 to 409, so
        // smoothing at its edges picks up only clear pixels.
        art.FillRect({402, 402, 8, 8}, glm::vec4(0.0f));

        return art.ToTexture("StripArt");
    }));
    StripArt out;
    out.freeCell = &assets.sprites.emplace_back(&texture, cells[0], "CellFree");
    out.adCell = &assets.sprites.emplace_back(&texture, cells[1], "CellAd");
    out.moneyCell = &assets.sprites.emplace_back(&texture, cells[2], "CellMoney");
    out.ring = &assets.sprites.emplace_back(&texture, ringCell, "CellSelected");
    out.badge = &assets.sprites.emplace_back(&texture, badgeCell, "PriceBadge");
    out.strip = &assets.sprites.emplace_back(&texture, stripCell, "Strip");
    out.clear = &assets.sprites.emplace_back(&texture, Engine::Rect{403, 403, 6, 6}, "Clear");
    return out;
}

// Pictures ignore taps unless asked, so icons, rings and badges don't steal a press from the cell
// beneath; the strip, the drop zone and the cell face pass true.
Engine::Image& Picture(Engine::RectTransform& rect, const Engine::Sprite* sprite, bool hit = false) {
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = hit;
    return image;
}

}  // namespace

ItemDragManager& BuildItemStrip(Engine::Scene& scene, Engine::Transform& screen, ContentAssets& assets,
                                StagesManager& stages, Engine::Transform& finishPosition) {
    const StripArt art = DrawStripArt(assets);

    // As wide as the screen's safe area, however wide that is.
    Engine::RectTransform& strip =
        UiBox(scene, PlayerNames::kStrip, screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 300}, {0, 30});
    // With the anchors stretched across the parent, the width 0 given above means exactly the
    // parent's width. In landscape the width is the parent's less 572: on 1920 that is 1348, from
    // 24 to 1372, which leaves 24 before the 500 wide continue button at 1396.
    strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // Landscape: along the bottom from the left, up to the side panel that keeps the buttons on the right.
    Landscape(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {-572, 300}, {24, 24});
    Picture(strip, art.strip, true);
    strip.GetGameObject().AddComponent<Engine::RectMask>();
    auto& trigger = strip.GetGameObject().AddComponent<Engine::EventTrigger>();
    auto& scroll = strip.GetGameObject().AddComponent<Engine::ScrollView>();
    Engine::RectTransform& content =
        UiBox(scene, PlayerNames::kStripCells, strip, {0.0f, 0.0f}, {0.0f, 0.0f}, {1080, 300}, {0, 0});
    // Cell n starts at 30 + 220n: 30, 250, 470 and so on. A 1080 wide strip shows four whole cells
    // and part of a fifth, which runs from 910 to 1110. Upright, 30 below and 240 of cell leave 30
    // above.
    auto& row = content.GetGameObject().AddComponent<Engine::HorizontalLayout>();
    row.paddingLeft = 30;
    row.paddingRight = 30;
    row.paddingBottom = 30;
    row.spacing = 20;
    scroll.content = &content;

    // Above the strip: where a dragged item is let go to be used.
    Engine::RectTransform& zone = UiBox(scene, "DropZone", screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {1080, 1200}, {0, 360});
    Landscape(zone, {0.5f, 0.0f}, {0.5f, 0.0f}, {1920, 540}, {0, 340});
    // Only a place to let go: clear, so the renderer skips it rather than blend nothing over most of the screen.
    Picture(zone, art.clear, true).SetColor(glm::vec4(0.0f));
    auto& finishTrigger = zone.GetGameObject().AddComponent<ItemFinishTrigger>();
    // Beneath the screen's buttons, which must stay tappable over it.
    zone.SetSiblingIndex(0);

    const StripArt cellArt = art;
    const Engine::ObjectTemplate& cell = assets.templates.emplace_back(
        "Cell", [cellArt](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& go = s.CreateObject<Engine::RectTransform>("Cell", parent);
            auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
            rect.SetSizeDelta({200, 240});
            Engine::Image& background = Picture(rect, cellArt.freeCell, true);
            go.AddComponent<Engine::Button>();
            auto& view = go.AddComponent<ItemUIView>();
            view.background = &background;
            view.freeBackground = cellArt.freeCell;
            view.adBackground = cellArt.adCell;
            view.moneyBackground = cellArt.moneyCell;
            // The icon covers 55 to 205 of the cell's height and a badge 8 to 74, so they overlap;
            // the badges are created later and lie on top.
            Engine::RectTransform& icon = UiBox(s, "Icon", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {0, 10});
            view.icon = &Picture(icon, nullptr);
            Engine::RectTransform& ring = UiFill(s, "Selected", rect);
            Picture(ring, cellArt.ring);
            view.selectionIndicator = &ring.GetGameObject();
            ring.GetGameObject().SetActive(false);  // only the item last put on the table wears it
            // Badges big enough that their text reads on a phone.
            Engine::RectTransform& ad =
                UiBox(s, PlayerNames::kPriceAd, rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {164, 66}, {0, 8});
            Picture(ad, cellArt.badge);
            Label(s, "Text", ad, "Unlock", 34, kCream);
            view.priceAdBackground = &ad.GetGameObject();
            // Same place and size as the other badge, so at most one of them may show at a time.
            Engine::RectTransform& money =
                UiBox(s, PlayerNames::kPriceMoney, rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {164, 66}, {0, 8});
            Picture(money, cellArt.badge);
            view.moneyView = &Label(s, "Text", money, "0", 36, kCream);
            view.priceMoneyBackground = &money.GetGameObject();
            return go;
        });

    auto& manager = screen.GetGameObject().AddComponent<ItemDragManager>();
    // Asks the machine at each call, so the name is that of the moment; once the machine is gone
    // the answer is an empty string.
    manager.stageName = [machine = Engine::Ref<StagesManager>(stages)] {
        return machine ? machine->GetCurrentStageName() : std::string();
    };
    manager.itemUIPrefab = &cell;
    manager.itemsParent = &content;
    manager.finishTrigger = &finishTrigger;
    manager.scroll = &scroll;
    manager.backgroundTrigger = &trigger;
    // Kept by address, so the spot has to outlive the strip. It may be moved after this call, as
    // the cap strip's spot is.
    manager.itemFinishPosition = &finishPosition;
    return manager;
}

}  // namespace Fireworks::Content
