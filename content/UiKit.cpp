/*
 * Draws the shared menu art and supplies the small builders from which the screens are laid out.
 * Two 1024-pixel sheets are made once per process and held in function statics; DrawUiArt gives a
 * scene its own textures from them and cuts the sprites by the cell tables. The painters and the
 * sprites use the same tables, so a cell must change for both at once. UiBox and UiFill create
 * rectangles, Label and SpriteButton put content on them, and Landscape records a second layout
 * for one already placed in portrait.
 */
#include "content/UiKit.h"

#include <cmath>
#include <vector>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stages/TutorialHand.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// Drawn around the centre o with y pointing up. The flame comes first so that the body covers its
// upper part, and the nose starts at 16 while the body reaches 18, so no seam shows. The whole
// icon stays within the 56-pixel radius of the badge it is drawn on.
void DrawRocket(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    c.FillCircle(o + glm::vec2(0, -34), 10, glm::vec4(1.0f, 0.62f, 0.15f, 1.0f));
    const glm::vec2 finL[] = {o + glm::vec2(-13, -18), o + glm::vec2(-26, -34), o + glm::vec2(-13, -4)};
    const glm::vec2 finR[] = {o + glm::vec2(13, -18), o + glm::vec2(26, -34), o + glm::vec2(13, -4)};
    c.FillPolygon(finL, color);
    c.FillPolygon(finR, color);
    c.FillRoundedRect({o.x - 13, o.y - 28, 26, 46}, 6, color);
    const glm::vec2 nose[] = {o + glm::vec2(-13, 16), o + glm::vec2(13, 16), o + glm::vec2(0, 40)};
    c.FillPolygon(nose, color);
    c.FillCircle(o + glm::vec2(0, 2), 6, glm::vec4(1.0f));
}

void DrawShelves(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    c.StrokeRoundedRect({o.x - 30, o.y - 32, 60, 64}, 8, 7, color);
    // The middle board is 6 thick around -4, so its top is at -1, where the upper row of blocks
    // stands, and its underside at -7, where the lower row ends.
    c.DrawLine(o + glm::vec2(-28, -4), o + glm::vec2(28, -4), 6, color);
    for (float x : {-16.0f, -4.0f, 9.0f}) c.FillRoundedRect({o.x + x, o.y - 1, 8, 22}, 2, color);
    for (float x : {-14.0f, 2.0f}) c.FillRoundedRect({o.x + x, o.y - 27, 10, 20}, 2, color);
}

void DrawGear(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 48; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 48.0f;
        // Three points in a row share a radius, then the next three take the other one. The 48
        // points make 16 such runs, which gives eight teeth at radius 36 and eight gaps at 27.
        const float r = (i / 3) % 2 == 0 ? 36.0f : 27.0f;
        outline.push_back(o + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    c.FillPolygon(outline, color);
    c.FillCircle(o, 12, glm::vec4(1.0f));
}

// A glossy rounded face with a soft drop shadow.
void DrawFace(Engine::Canvas2D& art, const Engine::Rect& body, float radius, const glm::vec4& top,
              const glm::vec4& bottom) {
    // Three growing translucent layers, shifted 8 down, add up to a soft shadow. The widest
    // reaches 7.5 past the sides and 15.5 below the body, so the cell needs that much margin.
    for (int k = 3; k >= 1; --k) {
        const float grow = static_cast<float>(k) * 2.5f;
        art.FillRoundedRect({body.x - grow, body.y - 8 - grow, body.width + 2 * grow, body.height + 2 * grow},
                            radius + grow, glm::vec4(0, 0, 0, 0.12f));
    }
    art.FillRoundedRect(body, radius, Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, top, bottom));
    // The gloss fades from white at the top to nothing at mid-height, so its lower edge does not
    // show as a line.
    art.FillRoundedRect({body.x + 24, body.y + body.height * 0.52f, body.width - 48, body.height * 0.4f}, radius * 0.6f,
                        Engine::Paint::Linear({0, body.YMax()}, {0, body.y + body.height * 0.5f},
                                              glm::vec4(1, 1, 1, 0.30f), glm::vec4(1, 1, 1, 0.0f)));
    // The outline is the bottom colour at 70% brightness, so it suits any pair of colours passed
    // in.
    art.StrokeRoundedRect(body, radius, 4, glm::vec4(glm::vec3(bottom) * 0.7f, 1.0f));
}

// The opacity scales the fill only; the gold outline keeps its own strength.
void DrawPanel(Engine::Canvas2D& art, const Engine::Rect& panel, float radius, float opacity) {
    art.FillRoundedRect(
        panel, radius,
        Engine::Paint::Linear({0, panel.YMax()}, {0, panel.y}, glm::vec4(0.10f, 0.10f, 0.26f, 0.82f * opacity),
                              glm::vec4(0.05f, 0.05f, 0.16f, 0.70f * opacity)));
    art.StrokeRoundedRect(panel, radius, 4, glm::vec4(1.0f, 0.80f, 0.40f, 0.75f));
}

// A pointing hand, the index fingertip at kHandTip of the cell; pressed, it rings the spot it touches.
void DrawHand(Engine::Canvas2D& c, const Engine::Rect& cell, bool pressed) {
    const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1.0f};
    const glm::vec4 line{0.45f, 0.28f, 0.2f, 1.0f};
    // All parts except the palm and thumb are placed from this point, and BuildTutorialHand uses
    // the same fraction as its pivot, so the drawn fingertip and the point touched agree.
    const glm::vec2 tip{cell.x + cell.width * kHandTip.x, cell.y + cell.height * kHandTip.y};
    if (pressed) {
        c.StrokeCircle(tip, 17, 4, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
        c.StrokeCircle(tip, 27, 3, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
    }
    const float squash = pressed ? 6.0f : 0.0f;  // the finger bends a little as it presses
    // Pressing raises the finger's base by 6 and shortens it by 6, so its top stays exactly at the
    // tip: tip - 86 + 6 + 80.
    const Engine::Rect finger{tip.x - 12, tip.y - 86 + squash, 24, 86 - squash};
    const Engine::Rect palm{cell.x + 22, cell.y + 8, cell.width - 34, 84};
    // Each finger starts a little before the previous one ends, and all reach down into the palm,
    // so the shapes merge without gaps.
    const Engine::Rect fingers[3] = {{finger.XMax() - 2, palm.YMax() - 32, 22, 44},
                                     {finger.XMax() + 18, palm.YMax() - 36, 21, 40},
                                     {finger.XMax() + 37, palm.YMax() - 42, 19, 34}};
    const Engine::Rect thumb{palm.x - 14, palm.y + 26, 30, 46};
    // The whole hand is painted twice: first every part enlarged by 4 in the line colour, then
    // every part at its true size in skin. The second pass covers the lines inside the hand and
    // leaves one outline round the joined shape. Outlining part by part would show borders where
    // they overlap.
    for (float grow : {4.0f, 0.0f}) {
        const glm::vec4& paint = grow > 0.0f ? line : skin;
        auto grown = [grow](const Engine::Rect& r) {
            return Engine::Rect{r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow};
        };
        c.FillRoundedRect(grown(thumb), 15 + grow, paint);
        for (const Engine::Rect& f : fingers) c.FillRoundedRect(grown(f), 10 + grow, paint);
        c.FillRoundedRect(grown(palm), 30 + grow, paint);
        c.FillRoundedRect(grown(finger), 12 + grow, paint);
    }
    c.FillRoundedRect({finger.x + 5, finger.YMax() - 20, 14, 14}, 6, glm::vec4(1.0f, 0.95f, 0.9f, 1.0f));
}

// Drawing the menu art costs more than the rest of the scene build and gives the same pixels every
// time, so each sheet is drawn once per process and every scene gets its own copy.
// The copy lets go of its pixels once the renderer has them, and takes them from the sheet again if asked.
const Engine::Texture& CopySheet(ContentAssets& assets, const Engine::Texture& drawn) {
    // Both branches capture the sheet by reference and may read it after this call returns. The
    // sheet passed in must therefore outlive the scene's textures, as the function statics in
    // MenuSheet and HeaderSheet do; a local texture would leave the callbacks dangling.
    if (drawn.HasMipLevels()) {
        // Made from the shared sheet when uploaded, which hands its levels over and lets them go: the
        // process keeps no decoded copy of the sheet beside the GL's, nor a second one meanwhile.
        return assets.textures.emplace_back(
            Engine::Texture::FromMipSource(drawn.Name(), drawn.Width(), drawn.Height(), [&drawn] {
                return drawn.MipLevelsForUpload();
            }));
    }
    // Without mip levels the copy is made from the sheet's pixels straight away.
    Engine::Texture& copy = assets.textures.emplace_back(
        Engine::Texture::FromPixels(drawn.Name(), drawn.Width(), drawn.Height(), drawn.Pixels()));
    copy.SetPixelSource([&drawn] { return drawn.Pixels(); });
    return copy;
}

// Where each piece sits on the two menu sheets.
constexpr Engine::Rect kFaceCells[3] = {{0, 0, 768, 192}, {0, 200, 768, 192}, {0, 400, 768, 192}};
constexpr Engine::Rect kPanelCell{0, 600, 1000, 260};
// From here on the cells belong to the second sheet, so they may cover the same coordinates as the
// faces and title panel above.
constexpr Engine::Rect kBarCell{0, 0, 1024, 180};
constexpr Engine::Rect kMenuCell{0, 200, 300, 150};
constexpr Engine::Rect kWindowCell{0, 380, 900, 640};
constexpr Engine::Rect kCloseCell{920, 200, 104, 104};
constexpr Engine::Rect kCoinCell{920, 320, 104, 104};
constexpr Engine::Rect kPillCell{320, 200, 340, 130};
// Both hands have equal cells, so swapping the sprites does not shift or resize the hand.
// BuildTutorialHand shows them at 180 by 262, one and a half times this size with the same
// proportions.
constexpr Engine::Rect kHandCells[2] = {{668, 200, 120, 175}, {792, 200, 120, 175}};

Engine::Texture PaintMenuSheet() {
    {
        Engine::Canvas2D art(1024, 1024);
        struct Face {
            glm::vec4 top, bottom;
            void (*icon)(Engine::Canvas2D&, glm::vec2, const glm::vec4&);
        };
        // Listed in the order of kFaceCells: start, storage, settings. DrawUiArt names its sprites
        // in that order and screens pick them by index.
        const Face faces[3] = {{{1.0f, 0.62f, 0.26f, 1}, {0.86f, 0.34f, 0.12f, 1}, DrawRocket},
                               {{0.28f, 0.76f, 0.78f, 1}, {0.10f, 0.47f, 0.57f, 1}, DrawShelves},
                               {{0.64f, 0.50f, 0.93f, 1}, {0.40f, 0.28f, 0.68f, 1}, DrawGear}};
        for (int i = 0; i < 3; ++i) {
            // The body is inset 10 at the sides and 18 at the bottom. The shadow takes 7.5 and
            // 15.5 of that, leaving 2.5 pixels clear, so it is not cut off or drawn into the next
            // cell.
            const Engine::Rect body{kFaceCells[i].x + 10, kFaceCells[i].y + 18, kFaceCells[i].width - 20,
                                    kFaceCells[i].height - 28};
            DrawFace(art, body, 70, faces[i].top, faces[i].bottom);
            // Lands 98 pixels into the cell, so the badge of radius 56 covers 42 to 154. Captions
            // are inset by about that much on the left to stay clear of it.
            const glm::vec2 badge{body.x + 88, body.y + body.height * 0.5f};
            art.FillCircle(badge, 56, glm::vec4(1, 1, 1, 0.95f));
            faces[i].icon(art, badge, faces[i].bottom);
        }
        DrawPanel(art, {kPanelCell.x + 8, kPanelCell.y + 8, kPanelCell.width - 16, kPanelCell.height - 16}, 56, 1.0f);
        // One burst at each end of the title panel, at its mid-height of 730. Eight rays, 45
        // degrees apart, run from 16 to 34 pixels out.
        for (const glm::vec2 at : {glm::vec2(70, 730), glm::vec2(930, 730)})
            for (int k = 0; k < 8; ++k) {
                const float angle = kPi * 0.25f * static_cast<float>(k);
                const glm::vec2 dir(std::cos(angle), std::sin(angle));
                art.DrawLine(at + dir * 16.0f, at + dir * 34.0f, 5, glm::vec4(1.0f, 0.75f, 0.3f, 0.9f));
            }
        // A white square for tinted fills.
        const Engine::Rect whiteCell{800, 0, 16, 16};
        art.FillRect(whiteCell, glm::vec4(1.0f));
        return art.ToTexture("MenuArt");
    }
}

const Engine::Texture& MenuSheet() {
    // Initialised on the first call; the language guarantees that other threads calling meanwhile
    // wait for it, so a worker and the main thread can both ask.
    static const Engine::Texture drawn = PackedArt("MenuArt", PaintMenuSheet);
    return drawn;
}

Engine::Texture PaintHeaderSheet() {
    {
        Engine::Canvas2D art(1024, 1024);
        // Kept 8 pixels inside kBarCell, which is 1024 by 180.
        DrawPanel(art, {8, 8, 1008, 164}, 48, 0.9f);
        const Engine::Rect menuBody{kMenuCell.x + 10, kMenuCell.y + 16, kMenuCell.width - 20, kMenuCell.height - 24};
        DrawFace(art, menuBody, 50, {1.0f, 0.62f, 0.26f, 1}, {0.86f, 0.34f, 0.12f, 1});
        DrawPanel(art, {kWindowCell.x + 8, kWindowCell.y + 8, kWindowCell.width - 16, kWindowCell.height - 16}, 60,
                  1.0f);
        // The centre is that of kCloseCell, 920 + 52 and 200 + 52, written out as numbers here.
        // Moving the cell means moving the disc and both strokes of the cross.
        art.FillCircle(
            {972, 252}, 46,
            Engine::Paint::Linear({0, 298}, {0, 206}, {0.95f, 0.35f, 0.35f, 1.0f}, {0.7f, 0.15f, 0.2f, 1.0f}));
        art.DrawLine({952, 232}, {992, 272}, 9, glm::vec4(1.0f));
        art.DrawLine({952, 272}, {992, 232}, 9, glm::vec4(1.0f));

        // A gold coin with a star, and the pill the money counter sits in.
        const glm::vec2 coinAt{972, 372};
        // Centred in kCoinCell in the same way. The gradient's centre is shifted up and to the
        // left so the coin looks lit from there.
        art.FillCircle(coinAt, 44,
                       Engine::Paint::Radial(coinAt + glm::vec2(-12, 14), 60, {1.0f, 0.93f, 0.55f, 1.0f},
                                             {0.85f, 0.55f, 0.08f, 1.0f}));
        art.StrokeCircle(coinAt, 36, 4, glm::vec4(0.75f, 0.45f, 0.05f, 1.0f));
        std::vector<glm::vec2> star;
        // Ten points, 36 degrees apart and starting straight up, alternate between radius 22 and
        // 9, which gives a star with five tips.
        for (int k = 0; k < 10; ++k) {
            const float angle = kPi * 0.5f + kPi * 0.2f * static_cast<float>(k);
            const float r = k % 2 == 0 ? 22.0f : 9.0f;
            star.push_back(coinAt + r * glm::vec2(std::cos(angle), std::sin(angle)));
        }
        art.FillPolygon(star, glm::vec4(1.0f, 0.98f, 0.8f, 1.0f));
        // The inset body is 118 high, so a radius of 59 rounds its ends completely.
        art.FillRoundedRect({kPillCell.x + 6, kPillCell.y + 6, kPillCell.width - 12, kPillCell.height - 12}, 59,
                            glm::vec4(0.05f, 0.05f, 0.16f, 0.78f));
        art.StrokeRoundedRect({kPillCell.x + 6, kPillCell.y + 6, kPillCell.width - 12, kPillCell.height - 12}, 59, 4,
                              glm::vec4(1.0f, 0.80f, 0.40f, 0.75f));

        DrawHand(art, kHandCells[0], false);
        DrawHand(art, kHandCells[1], true);
        return art.ToTexture("MenuArt2");
    }
}

const Engine::Texture& HeaderSheet() {
    static const Engine::Texture drawn = PackedArt("MenuArt2", PaintHeaderSheet);
    return drawn;
}

}  // namespace

// Warms up both sheets ahead of time. DrawUiArt also works without this call, but the first scene
// then pays for the drawing itself.
void DrawMenuSheets() {
    // The start screen's first frame shows both: their levels are decoded here, off the main thread.
    MenuSheet().MipLevels();
    HeaderSheet().MipLevels();
}

// Runs the painters directly, past PackedArt and the process-wide statics, so each call paints
// anew. The result holds the menu sheet first and the header sheet second.
std::vector<Engine::Texture> PaintMenuSheets() {
    std::vector<Engine::Texture> sheets;
    sheets.push_back(PaintMenuSheet());
    sheets.push_back(PaintHeaderSheet());
    return sheets;
}

// Call once per scene: every call adds two textures and their sprites to the given assets, and the
// returned pointers refer to those elements.
UiArt DrawUiArt(ContentAssets& assets) {
    UiArt out;
    {
        const Engine::Texture& drawn = MenuSheet();

        const Engine::Texture& texture = CopySheet(assets, drawn);
        const char* names[3] = {"StartFace", "StorageFace", "SettingsFace"};
        for (int i = 0; i < 3; ++i)
            out.primaryButtons[i] = &assets.sprites.emplace_back(&texture, kFaceCells[i], names[i]);
        out.titlePanel = &assets.sprites.emplace_back(&texture, kPanelCell, "TitlePanel");
        // Takes the inner 12 by 12 of the 16-pixel white square. The 2-pixel border left around it
        // keeps texture filtering from blending in the transparent surroundings when the sprite is
        // stretched.
        out.white = &assets.sprites.emplace_back(&texture, Engine::Rect{802, 2, 12, 12}, "White");
    }
    {
        const Engine::Texture& drawn = HeaderSheet();

        const Engine::Texture& texture = CopySheet(assets, drawn);
        out.handUp = &assets.sprites.emplace_back(&texture, kHandCells[0], "HandUp");
        out.handDown = &assets.sprites.emplace_back(&texture, kHandCells[1], "HandDown");
        out.coin = &assets.sprites.emplace_back(&texture, kCoinCell, "Coin");
        out.moneyPanel = &assets.sprites.emplace_back(&texture, kPillCell, "MoneyPanel");
        out.topBar = &assets.sprites.emplace_back(&texture, kBarCell, "TopBar");
        out.menuButton = &assets.sprites.emplace_back(&texture, kMenuCell, "MenuButton");
        out.windowPanel = &assets.sprites.emplace_back(&texture, kWindowCell, "WindowPanel");
        out.closeButton = &assets.sprites.emplace_back(&texture, kCloseCell, "CloseButton");
    }
    return out;
}

Engine::RectTransform& UiBox(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, glm::vec2 anchor,
                             glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
    // The object is created with a RectTransform as its transform, which is what makes the static
    // cast valid.
    auto& rect =
        static_cast<Engine::RectTransform&>(scene.CreateObject<Engine::RectTransform>(name, &parent).GetTransform());
    // With both anchors on one point, the size delta is the box's actual size and the position is
    // the pivot's offset from that point.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::OrientationLayout& Landscape(Engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                                     glm::vec2 position) {
    // The common case of a single anchor point; the longer form also allows stretched anchors.
    return Landscape(rect, anchor, anchor, pivot, size, position);
}

Engine::OrientationLayout& Landscape(Engine::RectTransform& rect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                     glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position) {
    auto& layout = rect.GetGameObject().AddComponent<Engine::OrientationLayout>();
    // Takes the rectangle as it stands now for the portrait layout, so call this after the
    // portrait anchors, size and position have been set.
    layout.portrait = Engine::RectLayout::Of(rect);
    // The layout lists position before size, the reverse of this function's parameters. All are
    // vec2, so a mix-up would still compile.
    layout.landscape = {anchorMin, anchorMax, pivot, position, sizeDelta};
    // Applies the layout for the current orientation at once, so a scene built in landscape does
    // not begin in portrait. A rectangle not yet under a canvas keeps its portrait values here.
    if (const Engine::Canvas* canvas = rect.RootCanvas()) layout.Apply(canvas->IsLandscape());
    return layout;
}

Engine::RectTransform& UiFill(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
    auto& rect =
        static_cast<Engine::RectTransform&>(scene.CreateObject<Engine::RectTransform>(name, &parent).GetTransform());
    // Anchored to opposite corners with no extra size, the rectangle follows its parent's size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

Engine::Text& Label(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, const std::string& text,
                    float size, const glm::vec4& color) {
    Engine::RectTransform& rect = UiFill(scene, name, parent);
    auto& label = rect.GetGameObject().AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.fontStyle = Engine::EnFontStyle::BOLD;
    label.alignment = Engine::EnTextAnchor::MIDDLE_CENTER;
    label.SetColor(color);
    // Lets a tap on the text reach the button behind it.
    label.raycastTarget = false;
    return label;
}

Engine::Button& SpriteButton(Engine::Scene& scene, Engine::RectTransform& rect, const Engine::Sprite* face,
                             const std::string& text, float textSize, float textLeftInset) {
    rect.GetGameObject().AddComponent<Engine::Image>().sprite = face;
    auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
    // With empty text there is no label at all and both text arguments are ignored, which suits
    // faces that carry their own picture.
    if (!text.empty()) {
        Engine::Text& label = Label(scene, "Label", rect, text, textSize, glm::vec4(1.0f));
        // Moves the label's left and bottom edges in while the others stay. The text is centred in
        // what remains, so an inset of 150 shifts it 75 to the right.
        label.GetRectTransform()->SetOffsetMin({textLeftInset, 4});
    }
    return button;
}

TutorialHand& BuildTutorialHand(Engine::Scene& scene, Engine::Transform& parent, const UiArt& art,
                                const std::string& saveKey, glm::vec2 from, glm::vec2 to) {
    // The two ends of the gesture are tiny marker rectangles, placed like the hand from the
    // parent's lower left corner, so from and to share its coordinates.
    Engine::RectTransform& first = UiBox(scene, "HandFrom", parent, {0, 0}, {0.5f, 0.5f}, {1, 1}, from);
    Engine::RectTransform& last = UiBox(scene, "HandTo", parent, {0, 0}, {0.5f, 0.5f}, {1, 1}, to);
    // The fingertip as pivot means that positioning the hand puts the tip, not the middle of the
    // picture, on the point.
    Engine::RectTransform& rect = UiBox(scene, "TutorialHand", parent, {0, 0}, kHandTip, {180, 262}, from);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = art.handUp;
    image.raycastTarget = false;  // the player's own finger goes through it
    auto& hand = rect.GetGameObject().AddComponent<TutorialHand>();
    hand.saveKey = saveKey;
    hand.icon = &image;
    // The two faces are swapped on the image above: the pressed hand for a tap and the raised one
    // otherwise, which is also the face it starts with.
    hand.tapOn = art.handDown;
    hand.tapOff = art.handUp;
    hand.firstPoint = &first;
    hand.lastPoint = &last;
    return hand;
}

}  // namespace Fireworks::Content
