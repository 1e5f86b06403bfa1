/*
 * Paints the settings icons into one texture, builds the window's panel of switches, links and
 * choice buttons, and connects them to the SettingsWindow component. The drawing helpers feed
 * DrawSettingsArt, which returns sprite pointers; BuildSettingsWindow passes these on to the
 * component. Small tables of pointers to the component's fields let its loops create a button and
 * store it in the right place. Last, the scene's main light gets setting components of its own, so
 * the light has to exist before the window is built.
 */
#include "content/Settings.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/PlayerNames.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/Light.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIViewData.h"
#include "framework/ui/UtilitCloseWindow.h"
#include "game/menus/GraphicsSetting.h"
#include "game/menus/MotionSetting.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/ShadowSetting.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// Sprites cut from the single texture made below. The pointers lead to elements of assets.sprites,
// so they hold only as long as that container lives and keeps its elements in place.
struct SettingsArt {
    const Engine::Sprite* toggleFace = nullptr;
    const Engine::Sprite* soundOn = nullptr;
    const Engine::Sprite* soundOff = nullptr;
    const Engine::Sprite* musicOn = nullptr;
    const Engine::Sprite* musicOff = nullptr;
    const Engine::Sprite* shadowOn = nullptr;
    const Engine::Sprite* shadowOff = nullptr;
};

const glm::vec4 kInk{1.0f, 0.97f, 0.9f, 1.0f};
const glm::vec4 kOffRed{0.95f, 0.35f, 0.35f, 1.0f};

// The "off" strike across an icon.
void Strike(Engine::Canvas2D& c, glm::vec2 o) {
    // The wide dark line goes first and the narrower red one over it, which leaves a dark edge of
    // 3 on either side: (14 - 8) / 2.
    c.DrawLine(o + glm::vec2(-44, -44), o + glm::vec2(44, 44), 14, glm::vec4(0.35f, 0.1f, 0.15f, 1.0f));
    c.DrawLine(o + glm::vec2(-44, -44), o + glm::vec2(44, 44), 8, kOffRed);
}

// Draws around the centre o, with Y pointing up. The sound waves and the strike exclude each
// other: the off state returns before the waves are drawn.
void DrawSpeaker(Engine::Canvas2D& c, glm::vec2 o, bool on) {
    const glm::vec2 body[] = {o + glm::vec2(-40, -14), o + glm::vec2(-22, -14), o + glm::vec2(0, -34),
                              o + glm::vec2(0, 34),    o + glm::vec2(-22, 14),  o + glm::vec2(-40, 14)};
    c.FillPolygon(body, kInk);
    if (!on) {
        Strike(c, o);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        std::vector<glm::vec2> arc;
        // Radii 18 and 34 around a point 8 to the right of o. The outer wave reaches 42 from the
        // centre, or 45.5 with half its line width, inside the 60 available in a cell.
        const float r = 18.0f + 16.0f * static_cast<float>(k);
        for (int i = -6; i <= 6; ++i) {
            // Steps of pi / 20 are 9 degrees, so i from -6 to 6 sweeps from -54 to 54 degrees: an
            // arc that bulges to the right, away from the speaker.
            const float a = static_cast<float>(i) * kPi / 20.0f;
            arc.push_back(o + glm::vec2(8 + r * std::cos(a), r * std::sin(a)));
        }
        c.StrokePolyline(arc, 7, kInk);
    }
}

// Unlike the speaker, the note is drawn whole in both states and the strike is laid over it.
void DrawNote(Engine::Canvas2D& c, glm::vec2 o, bool on) {
    c.FillCircle(o + glm::vec2(-20, -26), 14, kInk);
    c.FillCircle(o + glm::vec2(22, -18), 14, kInk);
    c.DrawLine(o + glm::vec2(-8, -26), o + glm::vec2(-8, 34), 7, kInk);
    c.DrawLine(o + glm::vec2(34, -18), o + glm::vec2(34, 42), 7, kInk);
    // The beam runs 3 past each stem's centre line, from -11 to 37 around stems at -8 and 34, so
    // it covers nearly the full stem width and the corners look closed.
    const glm::vec2 beam[] = {o + glm::vec2(-11, 26), o + glm::vec2(37, 34), o + glm::vec2(37, 46),
                              o + glm::vec2(-11, 38)};
    c.FillPolygon(beam, kInk);
    if (!on) Strike(c, o);
}

// A sun over a ball with its shadow on the ground.
void DrawShadowIcon(Engine::Canvas2D& c, glm::vec2 o, bool on) {
    const glm::vec2 sun = o + glm::vec2(-22, 26);
    c.FillCircle(sun, 11, glm::vec4(1.0f, 0.85f, 0.35f, 1.0f));
    for (int k = 0; k < 8; ++k) {
        // Eight rays 45 degrees apart, each running from 15 to 21 from the sun's centre, clear of
        // the disc of radius 11.
        const float a = kPi * 0.25f * static_cast<float>(k);
        const glm::vec2 d{std::cos(a), std::sin(a)};
        c.DrawLine(sun + d * 15.0f, sun + d * 21.0f, 4, glm::vec4(1.0f, 0.85f, 0.35f, 1.0f));
    }
    if (on) {
        // An ellipse of 24 points, with half-axes of 24 and 8. It is filled before the ground line
        // and the ball so that both lie over it; the off state leaves it out altogether.
        std::vector<glm::vec2> shadow;
        for (int i = 0; i < 24; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 24.0f;
            shadow.push_back(o + glm::vec2(22 + 24 * std::cos(a), -32 + 8 * std::sin(a)));
        }
        c.FillPolygon(shadow, glm::vec4(0.0f, 0.0f, 0.05f, 0.7f));
    }
    c.DrawLine(o + glm::vec2(-40, -32), o + glm::vec2(44, -32), 4, kInk);
    c.FillCircle(o + glm::vec2(10, -10), 18, kInk);
    if (!on) Strike(c, o);
}

// Adds one texture and seven sprites to the assets on each call, so call it once per scene build.
// The painting is handed to PackedArt as a callable; whatever picture comes back must follow the
// cell layout set here, because the sprites are cut by these same rectangles.
SettingsArt DrawSettingsArt(ContentAssets& assets) {
    SettingsArt out;
    const Engine::Rect faceCell{0, 0, 200, 200};
    // Six icons of 120 pixels: on in the lower row, off above it.
    const Engine::Rect cells[6] = {{0, 210, 120, 120}, {130, 210, 120, 120}, {260, 210, 120, 120},
                                   {0, 340, 120, 120}, {130, 340, 120, 120}, {260, 340, 120, 120}};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("SettingsArt", [&] {
        Engine::Canvas2D art(512, 512);
        const glm::vec2 faceAt{100, 104};
        // Three faint discs, the largest first, with radii 95.5, 93 and 90.5, overlap into a soft
        // shadow that darkens towards the face. Shifted down by 6, the largest ends at 104 - 6 -
        // 95.5 = 2.5, just inside the cell; that is why the face is centred at 104 and not at 100.
        for (int k = 3; k >= 1; --k)
            art.FillCircle(faceAt + glm::vec2(0, -6), 88.0f + static_cast<float>(k) * 2.5f, glm::vec4(0, 0, 0, 0.12f));
        // The gradient spans the face exactly, from its top at 104 + 88 = 192 to its bottom at 104
        // - 88 = 16, the lighter colour on top.
        art.FillCircle(faceAt, 88,
                       Engine::Paint::Linear({0, 192}, {0, 16}, {0.64f, 0.50f, 0.93f, 1}, {0.40f, 0.28f, 0.68f, 1}));
        art.StrokeCircle(faceAt, 88, 4, glm::vec4(0.28f, 0.2f, 0.48f, 1.0f));

        // The order here must match the columns of cells and the sprites registered below.
        void (*const icons[3])(Engine::Canvas2D&, glm::vec2, bool) = {DrawSpeaker, DrawNote, DrawShadowIcon};
        for (int i = 0; i < 3; ++i) {
            // Half of the 120-pixel cell gives its centre: the first icon is drawn around (60,
            // 270) when on and (60, 400) when off.
            const glm::vec2 onAt{cells[i].x + 60, cells[i].y + 60};
            const glm::vec2 offAt{cells[i + 3].x + 60, cells[i + 3].y + 60};
            icons[i](art, onAt, true);
            icons[i](art, offAt, false);
        }
        return art.ToTexture("SettingsArt");
    }));
    out.toggleFace = &assets.sprites.emplace_back(&texture, faceCell, "ToggleFace");
    out.soundOn = &assets.sprites.emplace_back(&texture, cells[0], "SoundOn");
    out.musicOn = &assets.sprites.emplace_back(&texture, cells[1], "MusicOn");
    out.shadowOn = &assets.sprites.emplace_back(&texture, cells[2], "ShadowOn");
    out.soundOff = &assets.sprites.emplace_back(&texture, cells[3], "SoundOff");
    out.musicOff = &assets.sprites.emplace_back(&texture, cells[4], "MusicOff");
    out.shadowOff = &assets.sprites.emplace_back(&texture, cells[5], "ShadowOff");
    return out;
}

}  // namespace

// Call it once for a window, as each call adds another panel and another SettingsWindow. The
// sprites of art and assets are passed on as pointers, so both sets have to outlive the window.
SettingsWindow& BuildSettingsWindow(Engine::Scene& scene, ContentAssets& assets, const UiArt& art,
                                    Tamber::UI::UIViewData& window) {
    const SettingsArt icons = DrawSettingsArt(assets);
    Engine::RectTransform& panel =
        UiBox(scene, "Panel", window.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 780}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 120}, {0, -24});
    Label(scene, "Text", heading, "Settings", 64, kCream);
    Engine::RectTransform& close =
        UiBox(scene, PlayerNames::kButtonClose, panel, {1.0f, 1.0f}, {0.5f, 0.5f}, {128, 128}, {-52, -52});
    auto& closeButton = SpriteButton(scene, close, art.closeButton, "", 0);
    close.GetGameObject().AddComponent<Tamber::UI::UtilitCloseWindow>().buttonCloseWindow = &closeButton;

    // Added before the buttons exist, because the tables below take the addresses of its fields.
    auto& settings = window.GetGameObject().AddComponent<SettingsWindow>();
    // Three round switches, each with its icon and a caption.
    struct Switch {
        const char* name;
        const char* caption;
        Engine::Ref<Engine::Button>* button;
        Engine::Ref<Engine::Image>* icon;
    };
    const Switch switches[3] = {{"ButtonSound", "Sound", &settings.buttonSound, &settings.iconSound},
                                {"ButtonMusic", "Music", &settings.buttonMusic, &settings.iconMusic},
                                {"ButtonShadow", "Shadows", &settings.buttonShadow, &settings.iconShadow}};
    for (int i = 0; i < 3; ++i) {
        // Centres the row: i = 0, 1, 2 gives x = -260, 0, 260, which leaves 70 between faces 190
        // wide.
        const float x = (static_cast<float>(i) - 1.0f) * 260.0f;
        Engine::RectTransform& rect =
            UiBox(scene, switches[i].name, panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {190, 190}, {x, -150});
        *switches[i].button = &SpriteButton(scene, rect, icons.toggleFace, "", 0);
        // Raised by 4 to match the face, whose centre is painted 4 pixels above the middle of its
        // 200-pixel cell.
        Engine::RectTransform& iconRect = UiBox(scene, "Icon", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {0, 4});
        auto& icon = iconRect.GetGameObject().AddComponent<Engine::Image>();
        // The icon lies over its button and must not catch the tap meant for it. It gets no sprite
        // here; both versions are handed to the component after the loop.
        icon.raycastTarget = false;
        *switches[i].icon = &icon;
        Engine::RectTransform& caption =
            UiBox(scene, "Caption", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {240, 60}, {x, -345});
        Label(scene, "Text", caption, switches[i].caption, 40, kCream);
    }
    settings.soundOn = icons.soundOn;
    settings.soundOff = icons.soundOff;
    settings.musicOn = icons.musicOn;
    settings.musicOff = icons.musicOff;
    settings.shadowOn = icons.shadowOn;
    settings.shadowOff = icons.shadowOff;

    struct Link {
        const char* name;
        const char* label;
        Engine::Ref<Engine::Button>* button;
    };
    const Link links[3] = {{"ButtonRate", "Rate us", &settings.buttonRate},
                           {"ButtonMoreGames", "More games", &settings.buttonMoreGames},
                           {"ButtonPrivacyPolicy", "Privacy", &settings.buttonPrivacyPolicy}};
    for (int i = 0; i < 3; ++i) {
        // Wide enough for "More games" at a size that reads.
        const float x = (static_cast<float>(i) - 1.0f) * 284.0f;
        // Steps of 284 leave 8 between buttons 276 wide, and the whole row takes 844 of the
        // panel's 900.
        Engine::RectTransform& rect =
            UiBox(scene, links[i].name, panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {276, 130}, {x, 40});
        *links[i].button = &SpriteButton(scene, rect, art.menuButton, links[i].label, 36);
    }
    // The Graphics choice: one button that cycles Auto, Low and High and names the current one;
    // beside it the Motion choice, which flips between Full and Reduced.
    Engine::RectTransform& graphics =
        UiBox(scene, "ButtonGraphics", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {410, 130}, {-212, -425});
    auto& graphicsSwitch = graphics.GetGameObject().AddComponent<GraphicsSetting>();
    // AUTO is just the caption the button is built with, not a reading of the stored choice.
    graphicsSwitch.button =
        &SpriteButton(scene, graphics, art.menuButton, GraphicsSetting::Caption(Engine::EnGraphicsQuality::AUTO), 40);
    // The text is created by SpriteButton, so this search has to come after it.
    graphicsSwitch.label = graphics.GetGameObject().GetComponentInChildren<Engine::Text>(true);
    // At 212 to either side of the middle, the two buttons 410 wide leave 14 between them.
    Engine::RectTransform& motion =
        UiBox(scene, "ButtonMotion", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {410, 130}, {212, -425});
    auto& motionSwitch = motion.GetGameObject().AddComponent<MotionSetting>();
    motionSwitch.button = &SpriteButton(scene, motion, art.menuButton, MotionSetting::Caption(true), 40);
    motionSwitch.label = motion.GetGameObject().GetComponentInChildren<Engine::Text>(true);

    settings.storePagePrefix = kStorePagePrefix;
    settings.linkMoreGamesAndroid = kMoreGamesLink;
    settings.linkPrivacyPolicy = kPrivacyPolicyLink;

    // The light the shadow switch acts on, and what puts the stored choice on it before the first frame.
    if (Engine::Light* light = Engine::Light::Main(scene)) {
        // With no main light this block is skipped: the window is still built, but none of the
        // three setting components below is added.
        settings.mainLight = light;
        settings.enabledShadowsType = Engine::EnLightShadows::SOFT;
        // Given the same light and the same shadow type as the window, so the choice applied at
        // start and a later switch agree on what "on" means.
        auto& applier = light->GetGameObject().AddComponent<ShadowSetting>();
        applier.mainLight = light;
        applier.enabledShadowsType = settings.enabledShadowsType;
        // Neither of these gets a button or a label, unlike the two in the panel. On the light's
        // object they do not depend on the settings window being open.
        light->GetGameObject().AddComponent<GraphicsSetting>();
        light->GetGameObject().AddComponent<MotionSetting>();
    }
    return settings;
}

}  // namespace Fireworks::Content
