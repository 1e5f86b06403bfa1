/*
 * Assembles the launch point, the resting view of the stage camera, the launch screen and the
 * finish screen inside views the caller has already made. BuildLaunchSite sets up the point and
 * camera, gets the sprites, which share one texture, and then runs the two screen builders. Those
 * create the widgets and store pointers to them in LaunchScreen and FinishLaunchScreen, which the
 * rest of the game works with. The launch screen has to come before the close-up camera, which
 * needs its button. PopIn and Twinkle animate whatever they sit on each time it is enabled, and
 * EncoreWhenRepeat follows a flag on the finish screen.
 */
#include "content/LaunchUi.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/LaunchCloseUp.h"
#include "content/PlayerNames.h"
#include "content/UiKit.h"
#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/notch/NotchClient.h"
#include "framework/ui/UIViewData.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/LaunchScreen.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// Where the rocket stands and how high it climbs before it bursts.
constexpr glm::vec3 kLaunchPoint{0.0f, 0.0f, 100.0f};
// Used here only to aim the resting camera; changing it does not change how high a rocket climbs.
constexpr float kBurstHeight = 30.0f;
constexpr glm::vec3 kCameraEye{0.0f, 4.0f, 62.0f};
constexpr float kLaunchFieldOfView = 62.0f;
constexpr float kLaunchTilt = 9.0f;

// Grows in with a little overshoot each time its object is shown.
class PopIn : public Engine::Component {
public:
    float delay = 0.0f;

    void OnEnable() override {
        Engine::Transform& self = GetTransform();
        // Tweens left on this transform are stopped first, or an older one could go on writing the
        // scale while the new sequence starts from 0.2.
        Engine::Tweens::Kill(self);
        self.SetLocalScale(glm::vec3(0.2f));
        // The object waits at 0.2 for the delay, grows to 1.12 in 0.28 s and settles to 1.0 in
        // 0.14 s. With a delay of 0.25 it is at rest after 0.67 s.
        Engine::Tweens::NewSequence(GetScene())
            .AppendInterval(delay)
            .Append(Engine::Tweens::Scale(self, glm::vec3(1.12f), 0.28f))
            .Append(Engine::Tweens::Scale(self, glm::vec3(1.0f), 0.14f).SetEase(Engine::Ease::IN_OUT_SINE));
    }
    void OnDisable() override { Engine::Tweens::Kill(GetTransform()); }
};

// Twinkles for ever while shown.
class Twinkle : public Engine::Component {
public:
    float period = 0.8f;

    void OnEnable() override {
        Engine::Transform& self = GetTransform();
        self.SetLocalScale(glm::vec3(0.4f));
        // One loop goes a single way, from 0.4 to 1.0 or back, so a full swell and shrink takes
        // twice the period: 1.6 s at the default 0.8.
        Engine::Tweens::Scale(self, glm::vec3(1.0f), period)
            .SetEase(Engine::Ease::IN_OUT_SINE)
            .SetLoops(-1, Engine::LoopType::YOYO);
    }
    // The loop count of -1 means the tween never ends by itself, so it has to be killed here or it
    // would run on while hidden and a second one would join it at the next OnEnable.
    void OnDisable() override { Engine::Tweens::Kill(GetTransform()); }
};

// A repeat pays nothing, so its finish shows an encore where the reward would be.
class EncoreWhenRepeat : public Engine::Component {
public:
    Engine::Ref<FinishLaunchScreen> finish;
    Engine::Ref<Engine::GameObject> encore;

    void LateUpdate() override {
        if (!finish || !encore) return;
        const bool repeat = finish->isRepeat;
        // The flag is polled, so the encore follows it in both directions, and SetActive is called
        // only when the state differs. Switching the encore on is what starts its PopIn and
        // Twinkle.
        if (encore->ActiveSelf() != repeat) encore->SetActive(repeat);
    }
};

// Borrowed pointers to sprites that live in ContentAssets::sprites. They are passed on to images
// that outlast this struct, so the assets must outlive the screens.
struct LaunchArt {
    const Engine::Sprite* rays = nullptr;
    const Engine::Sprite* launchButton = nullptr;
    const Engine::Sprite* greenPill = nullptr;
    const Engine::Sprite* bluePill = nullptr;
    const Engine::Sprite* sparkle = nullptr;
    const Engine::Sprite* ribbon = nullptr;
};

// Draws a shaded pill in a y-up canvas: shadow, face, gloss, rim, each over the last. The shadow
// reaches past the body, so the atlas cell needs spare room. For the green body {12, 640, 396,
// 140} the widest pass grows by 7.5 and is shifted down 8, covering x 4.5 to 415.5 and y 624.5 to
// 779.5, inside the cell that spans 0 to 420 and 620 to 790.
void DrawPill(Engine::Canvas2D& art, const Engine::Rect& body, const glm::vec4& top, const glm::vec4& bottom) {
    const float radius = body.height * 0.5f;
    // Three translucent layers, widest first, overlap towards the middle, so the edge looks soft:
    // one layer darkens by 0.12 at the rim, all three together by about 0.32.
    for (int k = 3; k >= 1; --k) {
        const float grow = static_cast<float>(k) * 2.5f;
        art.FillRoundedRect({body.x - grow, body.y - 8 - grow, body.width + 2 * grow, body.height + 2 * grow},
                            radius + grow, glm::vec4(0, 0, 0, 0.12f));
    }
    art.FillRoundedRect(body, radius, Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, top, bottom));
    art.FillRoundedRect({body.x + 24, body.y + body.height * 0.55f, body.width - 48, body.height * 0.36f},
                        radius * 0.6f, glm::vec4(1, 1, 1, 0.25f));
    // The rim is the bottom colour at 70 percent brightness. Only the rgb part is scaled; alpha is
    // put back to 1 so that the outline stays opaque.
    art.StrokeRoundedRect(body, radius, 4, glm::vec4(glm::vec3(bottom) * 0.7f, 1.0f));
}

// Outline of a star as 2 * points vertices, outer and inner radius by turns, starting straight up
// and going anticlockwise in steps of pi / points. Four points give 8 vertices 45 degrees apart,
// five give 10 at 36 degrees. With zero points the result is empty.
std::vector<glm::vec2> Star(glm::vec2 centre, float outer, float inner, int points) {
    std::vector<glm::vec2> star;
    for (int k = 0; k < 2 * points; ++k) {
        const float angle = kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(points);
        const float r = k % 2 == 0 ? outer : inner;
        star.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return star;
}

// Cuts six sprites from one 1024 by 1024 texture. The cells are written apart from the drawing
// coordinates, so moving a picture means changing both: the launch cell {600, 0, 420, 420} has its
// centre at (810, 210), which is lc in the drawing. The addresses of the texture and sprites are
// kept across later emplace_back calls, so those containers must not move their elements as they
// grow.
LaunchArt DrawLaunchArt(ContentAssets& assets) {
    LaunchArt out;
    const Engine::Rect raysCell{0, 0, 600, 600};
    const Engine::Rect launchCell{600, 0, 420, 420};
    const Engine::Rect greenCell{0, 620, 420, 170};
    const Engine::Rect blueCell{430, 620, 420, 170};
    const Engine::Rect sparkleCell{860, 620, 120, 120};
    const Engine::Rect ribbonCell{0, 800, 1000, 200};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("LaunchArt", [&] {
        Engine::Canvas2D art(1024, 1024);
        // Rays: sixteen wedges of warm light fading outwards, over a soft glow.
        const glm::vec2 c{300, 300};
        art.FillCircle(c, 200, Engine::Paint::Radial(c, 200, {1.0f, 0.9f, 0.5f, 0.55f}, {1.0f, 0.7f, 0.2f, 0.0f}));
        for (int k = 0; k < 16; ++k) {
            // Wedges start every 22.5 degrees and are 11.25 degrees wide, so rays and gaps are
            // equal. Their length of 295 from the centre (300, 300) leaves a margin of 5 inside
            // the 600 wide cell.
            const float a = 2.0f * kPi * static_cast<float>(k) / 16.0f;
            const float half = kPi / 32.0f;
            const glm::vec2 wedge[] = {c, c + 295.0f * glm::vec2(std::cos(a - half), std::sin(a - half)),
                                       c + 295.0f * glm::vec2(std::cos(a + half), std::sin(a + half))};
            art.FillPolygon(wedge,
                            Engine::Paint::Radial(c, 295, {1.0f, 0.92f, 0.55f, 0.6f}, {1.0f, 0.75f, 0.3f, 0.0f}));
        }
        // The launch button: a round red face with a rocket.
        const glm::vec2 lc{810, 210};
        art.FillCircle(lc + glm::vec2(0, -8), 196, glm::vec4(0, 0, 0, 0.3f));
        art.FillCircle(lc, 192,
                       Engine::Paint::Linear({0, 400}, {0, 20}, {1.0f, 0.42f, 0.30f, 1}, {0.78f, 0.12f, 0.16f, 1}));
        art.FillCircle(lc + glm::vec2(0, 60), 120, glm::vec4(1, 1, 1, 0.12f));
        art.StrokeCircle(lc, 188, 8, glm::vec4(1.0f, 0.85f, 0.45f, 1.0f));
        const glm::vec4 white(1.0f);
        art.FillRoundedRect({lc.x - 26, lc.y - 50, 52, 100}, 14, white);
        // The base of the nose lies at 48, just under the body's top edge at 50, so the two white
        // shapes overlap and leave no seam.
        const glm::vec2 nose[] = {lc + glm::vec2(-26, 48), lc + glm::vec2(26, 48), lc + glm::vec2(0, 100)};
        art.FillPolygon(nose, white);
        const glm::vec2 finL[] = {lc + glm::vec2(-26, -14), lc + glm::vec2(-56, -62), lc + glm::vec2(-26, -48)};
        const glm::vec2 finR[] = {lc + glm::vec2(26, -14), lc + glm::vec2(56, -62), lc + glm::vec2(26, -48)};
        art.FillPolygon(finL, white);
        art.FillPolygon(finR, white);
        art.FillCircle(lc + glm::vec2(0, -76), 20, glm::vec4(1.0f, 0.75f, 0.2f, 1.0f));
        // Button faces.
        DrawPill(art, {12, 640, 396, 140}, {0.45f, 0.90f, 0.42f, 1}, {0.12f, 0.58f, 0.22f, 1});
        DrawPill(art, {442, 640, 396, 140}, {0.38f, 0.66f, 1.0f, 1}, {0.15f, 0.35f, 0.80f, 1});
        // A four-pointed sparkle and a ribbon for the title.
        art.FillCircle({920, 680}, 24, Engine::Paint::Radial({920, 680}, 30, {1, 1, 1, 0.9f}, {1, 0.9f, 0.5f, 0.0f}));
        art.FillPolygon(Star({920, 680}, 56, 10, 4), glm::vec4(1.0f, 0.97f, 0.8f, 1.0f));
        art.FillRoundedRect(
            {20, 820, 960, 150}, 40,
            Engine::Paint::Linear({0, 970}, {0, 820}, {0.95f, 0.35f, 0.55f, 1}, {0.70f, 0.15f, 0.40f, 1}));
        art.StrokeRoundedRect({20, 820, 960, 150}, 40, 5, glm::vec4(1.0f, 0.85f, 0.45f, 1.0f));
        for (const glm::vec2 at : {glm::vec2(90, 895), glm::vec2(910, 895)})
            art.FillPolygon(Star(at, 34, 14, 5), glm::vec4(1.0f, 0.9f, 0.4f, 1.0f));

        return art.ToTexture("LaunchArt");
    }));
    out.rays = &assets.sprites.emplace_back(&texture, raysCell, "LightRays");
    out.launchButton = &assets.sprites.emplace_back(&texture, launchCell, "LaunchButton");
    out.greenPill = &assets.sprites.emplace_back(&texture, greenCell, "GreenPill");
    out.bluePill = &assets.sprites.emplace_back(&texture, blueCell, "BluePill");
    out.sparkle = &assets.sprites.emplace_back(&texture, sparkleCell, "Sparkle");
    out.ribbon = &assets.sprites.emplace_back(&texture, ribbonCell, "Ribbon");
    return out;
}

// A decorative image placed by its centre. It takes no raycasts, so a picture lying over a button
// does not swallow the tap.
Engine::Image& Picture(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                       const Engine::Sprite* sprite, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    Engine::RectTransform& rect = UiBox(scene, name, parent, anchor, {0.5f, 0.5f}, size, position);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

// Fills the launch view and adds its LaunchScreen. The component has to sit on the view's own
// object, because BuildLaunchSite looks it up there to reach the button.
void BuildLaunchScreen(Engine::Scene& scene, const UiArt& art, const LaunchArt& own, const LaunchParts& parts,
                       StagesManager& stages, StageStorageScreen& storage) {
    Engine::Transform& root = parts.launchScreen->GetTransform();
    Engine::RectTransform& safe = UiFill(scene, "SafeArea", root);
    safe.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();
    Engine::RectTransform& rect =
        UiBox(scene, PlayerNames::kButtonLaunch, safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {380, 380}, {0, 360});
    // Landscape: at the lower right, the sky above the pad left clear.
    Landscape(rect, {1.0f, 0.0f}, {0.5f, 0.5f}, {320, 320}, {-280, 330});
    rect.GetGameObject().AddComponent<Engine::Image>().sprite = own.launchButton;
    auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
    // As a child of the button's box, the caption follows it to the landscape position and
    // vanishes with it when the button is hidden.
    Engine::RectTransform& caption = UiBox(scene, "Caption", rect, {0.5f, 0.0f}, {0.5f, 1.0f}, {500, 90}, {0, -10});
    Label(scene, "Text", caption, "Launch!", 64, kCream);
    auto& screen = parts.launchScreen->GetGameObject().AddComponent<LaunchScreen>();
    screen.stageLaunch = parts.stage;
    screen.buttonLaunch = &button;
    // Top left, where every other screen keeps its way back.
    Engine::RectTransform& menu =
        UiBox(scene, PlayerNames::kButtonMenu, safe, {0.0f, 1.0f}, {0.0f, 1.0f}, {270, 140}, {30, -80});
    screen.buttonMenu = &SpriteButton(scene, menu, art.menuButton, "Menu", 52);
    screen.stagesManager = &stages;
    screen.stageStorageScreen = &storage;
}

// Fills the finish view from top to bottom, handing each widget to FinishLaunchScreen as it is
// made. The plain position given at creation is followed by a Landscape call where the wide layout
// differs, so a widget that is moved usually needs both edited.
void BuildFinishScreen(Engine::Scene& scene, const UiArt& art, const LaunchArt& own, const LaunchParts& parts,
                       StagesManager& stages, StageStorageScreen& storage) {
    Engine::Transform& root = parts.finishScreen->GetTransform();
    // A dusk over the sky so the reward reads well.
    Engine::RectTransform& shade = UiFill(scene, "Shade", root);
    auto& shadeImage = shade.GetGameObject().AddComponent<Engine::Image>();
    shadeImage.sprite = art.white;
    shadeImage.SetColor({0.02f, 0.02f, 0.10f, 0.45f});
    Engine::RectTransform& safe = UiFill(scene, "SafeArea", root);
    safe.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();

    Engine::Image& ribbon = Picture(scene, "Ribbon", safe, own.ribbon, {0.5f, 1.0f}, {940, 188}, {0, -300});
    // Landscape: the ribbon across the top, the reward below it on the left and the buttons in a column on the right.
    Landscape(*ribbon.GetRectTransform(), {0.5f, 1.0f}, {0.5f, 0.5f}, {940, 188}, {-200, -140});
    ribbon.GetGameObject().AddComponent<PopIn>();
    Label(scene, "Title", ribbon.GetTransform(), "What a show!", 78, glm::vec4(1.0f))
        .GetRectTransform()
        ->SetOffsetMin({0, 10});

    auto& finish = parts.finishScreen->GetGameObject().AddComponent<FinishLaunchScreen>();
    // Rays, reward and encore share the same centre in both layouts, (0, 180) and (-300, -120), so
    // the light stays behind whichever of the two is shown. Move all three together.
    Engine::Image& rays = Picture(scene, "LightRays", safe, own.rays, {0.5f, 0.5f}, {1100, 1100}, {0, 180});
    Landscape(*rays.GetRectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 860}, {-300, -120});
    finish.lightView = &rays.GetTransform();

    Engine::RectTransform& reward = UiBox(scene, "Reward", safe, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 520}, {0, 180});
    Landscape(reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 520}, {-300, -120});
    reward.GetGameObject().AddComponent<PopIn>().delay = 0.1f;
    Engine::Image& coin = Picture(scene, "RewardIcon", reward, art.coin, {0.5f, 0.5f}, {260, 260}, {0, 70});
    Engine::RectTransform& amount =
        UiBox(scene, "RewardText", reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 150}, {0, -150});
    Engine::Text& amountText = Label(scene, "Text", amount, "100", 120, kCream);
    const glm::vec2 sparkles[] = {{-230, 190}, {220, 230}, {250, -40}, {-250, -60}, {0, 300}};
    // Each sparkle gets a longer period than the one before, 0.6, 0.77, 0.94, 1.11 and 1.28 s, so
    // they drift out of step instead of pulsing as one.
    float period = 0.6f;
    for (const glm::vec2 at : sparkles) {
        Engine::Image& star = Picture(scene, "Sparkle", reward, own.sparkle, {0.5f, 0.5f}, {90, 90}, at);
        star.GetGameObject().AddComponent<Twinkle>().period = period;
        period += 0.17f;
    }
    finish.rewardParent = &reward.GetGameObject();

    Engine::RectTransform& encore = UiBox(scene, "Encore", safe, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 520}, {0, 180});
    encore.GetGameObject().AddComponent<PopIn>().delay = 0.1f;
    Engine::Image& star = Picture(scene, "Star", encore, own.sparkle, {0.5f, 0.5f}, {320, 320}, {0, 80});
    star.GetGameObject().AddComponent<Twinkle>().period = 0.9f;
    Engine::RectTransform& encoreText =
        UiBox(scene, "EncoreText", encore, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 150}, {0, -150});
    Label(scene, "Text", encoreText, "Encore!", 110, kCream);
    encore.GetGameObject().SetActive(false);
    // The switch sits on the safe area and not on the encore, so it does not depend on the object
    // it turns on and off. The encore starts hidden and waits for the flag.
    auto& encoreSwitch = safe.GetGameObject().AddComponent<EncoreWhenRepeat>();
    encoreSwitch.finish = &finish;
    encoreSwitch.encore = &encore.GetGameObject();
    finish.rewardIcon = &coin.GetTransform();
    finish.rewardView = &amountText;

    Engine::RectTransform& ad = UiBox(scene, "ButtonAd", safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {420, 170}, {0, 640});
    Landscape(ad, {1.0f, 0.5f}, {0.5f, 0.5f}, {420, 170}, {-300, 110});
    ad.GetGameObject().AddComponent<PopIn>().delay = 0.25f;
    finish.buttonAd = &SpriteButton(scene, ad, own.greenPill, "", 0);
    // The multiplier is a separate text stretched over the button, so the finish screen can reach
    // it through rewardMultiplierView. It ignores raycasts, which lets taps through to the button
    // beneath.
    Engine::RectTransform& x3 = UiFill(scene, "Multiplier", ad);
    x3.SetOffsetMin({0, 6});
    Engine::Text& x3Text = x3.GetGameObject().AddComponent<Engine::Text>();
    x3Text.text = "X3";
    x3Text.fontSize = 84;
    x3Text.fontStyle = Engine::EnFontStyle::BOLD;
    x3Text.alignment = Engine::EnTextAnchor::MIDDLE_CENTER;
    x3Text.raycastTarget = false;
    finish.rewardMultiplierView = &x3Text;

    // In portrait, Menu and Again stand side by side: centres at -225 and 225 with a width of 400
    // leave a gap of 50. In landscape they join the ad button in a column at heights 110, -100 and
    // -290, leaving gaps of 45 and 30.
    Engine::RectTransform& menu =
        UiBox(scene, PlayerNames::kButtonMenu, safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {400, 160}, {-225, 330});
    Landscape(menu, {1.0f, 0.5f}, {0.5f, 0.5f}, {400, 160}, {-300, -100});
    finish.buttonMenu = &SpriteButton(scene, menu, art.menuButton, "Menu", 60);
    Engine::RectTransform& restart =
        UiBox(scene, "ButtonRestart", safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {400, 160}, {225, 330});
    Landscape(restart, {1.0f, 0.5f}, {0.5f, 0.5f}, {400, 160}, {-300, -290});
    finish.buttonRestart = &SpriteButton(scene, restart, own.bluePill, "Again", 60);

    // Save clip: on the bottom row beside Share; where the clip went shows between the multiplier and the ways on.
    Engine::RectTransform& clip = UiBox(scene, "ButtonClip", safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {320, 130}, {340, 130});
    Landscape(clip, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 130}, {510, -440});
    finish.buttonClip = &SpriteButton(scene, clip, art.menuButton, "Save clip", 42);
    // The button's own caption doubles as the clip status text. It is found by name, so if no
    // child is called "Label" clipView is left unset.
    if (Engine::Transform* caption = clip.Find("Label"))
        finish.clipView = caption->GetGameObject().GetComponent<Engine::Text>();
    // In portrait the line covers heights 422 to 542, between the top of the menu row at 410 and
    // the bottom of the ad button at 555. A taller line would run into one of them.
    Engine::RectTransform& clipLine = UiBox(scene, "ClipLine", safe, {0.5f, 0.0f}, {0.5f, 0.5f}, {1000, 120}, {0, 482});
    // Landscape: between the ribbon and the reward, clear of the buttons on the right.
    Landscape(clipLine, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 110}, {-200, 223});
    Engine::Text& clipText = Label(scene, "ClipPath", clipLine, "", 34, kCream);
    clipText.wrap = true;
    // Only the text object is hidden, not its box, so showing the line means activating
    // clipPathView's object.
    clipText.GetGameObject().SetActive(false);
    finish.clipPathView = &clipText;

    finish.stagesManager = &stages;
    finish.stageStorageScreen = &storage;
    // The link goes both ways: the storage screen and the finish screen each hold the other.
    storage.finishLaunchScreen = &finish;
    finish.stageLaunch = parts.stage;
}

}  // namespace

// All four pointers in parts are used without a check, so each must be set although they default
// to null. Both views should be empty, since the builders only add to them.
void BuildLaunchSite(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, const LaunchParts& parts,
                     StagesManager& stages, StageStorageScreen& storage) {
    Engine::GameObject& point = scene.CreateObject("LaunchPoint");
    point.GetTransform().SetPosition(kLaunchPoint);
    parts.stage->launchPosition = &point.GetTransform();
    parts.stage->finishLaunchScreen = parts.finishScreen;

    // The camera follows the rocket up (the stage makes it its target); once
    // the rocket is gone it rests where the bursts were.
    Engine::Transform& eye = parts.camera->GetTransform();
    eye.SetPosition(kCameraEye);
    // From the eye at (0, 4, 62) to the burst point (0, 30, 100) the direction is (0, 26, 38),
    // about 34 degrees upwards with no turn to the side.
    eye.SetRotation(Engine::LookRotation(glm::vec3(0.0f, kBurstHeight, kLaunchPoint.z) - kCameraEye));
    // Wide and tilted down, so the ground and water the bursts light (and mirror) stay in the picture.
    parts.camera->fieldOfView = kLaunchFieldOfView;
    parts.camera->lookAtTilt = kLaunchTilt;

    const LaunchArt own = DrawLaunchArt(assets);
    BuildLaunchScreen(scene, art, own, parts, stages, storage);
    // Runs after BuildLaunchScreen, which creates the component and button looked up here. The
    // launch point serves as the pad, and without a button no close-up is added.
    if (auto* screen = parts.launchScreen->GetGameObject().GetComponent<LaunchScreen>(); screen && screen->buttonLaunch)
        AddLaunchCloseUp(scene, *parts.camera, point.GetTransform(), *screen->buttonLaunch);
    BuildFinishScreen(scene, art, own, parts, stages, storage);
}

}  // namespace Fireworks::Content
