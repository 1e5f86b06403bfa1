/*
 * Builds the main menu's widgets under one safe-area rectangle and, separately, the strip that
 * covers a screen cut-out. BuildStartScreen places the widgets for portrait, adds a landscape
 * layout to those that move, and hands the three buttons to the StartScreen component it returns.
 * The ad button has its own drawn face and a MoneyForAd component that receives the reward text.
 * The scene, assets and art are passed in by the caller, and the new textures and sprites are
 * stored in the assets.
 */
#include "content/StartScreen.h"

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/PlayerNames.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/notch/NotchClient.h"
#include "framework/notch/SafeAreaAdding.h"
#include "framework/ui/UIViewData.h"
#include "game/menus/MoneyForAd.h"
#include "game/menus/StartScreen.h"

namespace Fireworks::Content {

namespace {

// The money-for-ad button: a green pill with a play sign in a white disc.
const Engine::Sprite* DrawAdButton(ContentAssets& assets) {
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("AdButton", [&] {
        Engine::Canvas2D art(380, 140);
        const Engine::Rect body{8, 14, 364, 118};
        // Three stacked translucent layers, widest first, make a soft shadow that is darkest where
        // all overlap. The widest grows by 7.5, reaching from 0.5 to 379.5 across the 380-pixel
        // canvas, so a larger growth would be cut off at the edge.
        for (int k = 3; k >= 1; --k) {
            const float grow = static_cast<float>(k) * 2.5f;
            art.FillRoundedRect({body.x - grow, body.y - 6 - grow, body.width + 2 * grow, body.height + 2 * grow},
                                59 + grow, glm::vec4(0, 0, 0, 0.12f));
        }
        art.FillRoundedRect(body, 59,
                            Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, {0.45f, 0.85f, 0.38f, 1.0f},
                                                  {0.16f, 0.55f, 0.22f, 1.0f}));
        art.StrokeRoundedRect(body, 59, 4, glm::vec4(0.08f, 0.36f, 0.14f, 1.0f));
        const glm::vec2 disc{70, 73};
        art.FillCircle(disc, 40, glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));
        // The corners lie at most about 23 pixels from the disc's centre, well inside its radius
        // of 40.
        const glm::vec2 play[] = {disc + glm::vec2(-12, -20), disc + glm::vec2(-12, 20), disc + glm::vec2(20, 0)};
        art.FillPolygon(play, glm::vec4(0.16f, 0.55f, 0.22f, 1.0f));
        return art.ToTexture("AdButton");
    }));
    // The returned pointer refers to an element of assets.sprites, so it is valid only while that
    // element stays in place.
    return &assets.sprites.emplace_back(&texture, Engine::Rect{0, 0, 380, 140}, "AdButton");
}

}  // namespace

StartScreen& BuildStartScreen(Engine::Scene& scene, ContentAssets& assets, const UiArt& art,
                              Tamber::UI::UIViewData& screen) {
    // Parent of the title and all the buttons, so insetting this one rectangle moves the whole
    // menu.
    Engine::RectTransform& safe = UiFill(scene, "SafeArea", screen.GetTransform());
    safe.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();
    Engine::RectTransform& title = UiBox(scene, "Title", safe, {0.5f, 1.0f}, {0.5f, 1.0f}, {1000, 260}, {0, -160});
    // Landscape: the title and the ad button on the left, the three buttons in a column on the right.
    Landscape(title, {0.0f, 1.0f}, {0.0f, 1.0f}, {1000, 260}, {40, -40});
    title.GetGameObject().AddComponent<Engine::Image>().sprite = art.titlePanel;
    Label(scene, "TitleText", title, "Fireworks\nWorkshop", 84, kCream).lineSpacing = 0.95f;

    auto& menu = screen.GetGameObject().AddComponent<StartScreen>();
    const char* names[3] = {PlayerNames::kButtonStart, "ButtonStorage", "ButtonSettings"};
    const char* labels[3] = {"Start", "Storage", "Settings"};
    // Pointers to the component's fields let one loop fill them. Names, labels, slots and
    // art.primaryButtons are matched by index and must keep the same order.
    Engine::Ref<Engine::Button>* slots[3] = {&menu.buttonStart, &menu.buttonStorage, &menu.buttonSettings};
    for (int i = 0; i < 3; ++i) {
        // The first button gets the highest place: offsets are 540, 330 and 120 for i = 0, 1 and
        // 2. A step of 210 leaves 18 units between buttons 192 tall.
        Engine::RectTransform& rect = UiBox(scene, names[i], safe, {0.5f, 0.0f}, {0.5f, 0.0f}, {768, 192},
                                            {0, 120.0f + 210.0f * static_cast<float>(2 - i)});
        Landscape(rect, {1.0f, 0.0f}, {1.0f, 0.0f}, {768, 192}, {-40, 60.0f + 210.0f * static_cast<float>(2 - i)});
        *slots[i] = &SpriteButton(scene, rect, art.primaryButtons[i], labels[i], 72, 150);
    }

    // Under the title on the left, clear of the money counter and the workbench.
    Engine::RectTransform& ad =
        UiBox(scene, "ButtonMoneyForAd", safe, {0.0f, 1.0f}, {0.0f, 1.0f}, {380, 140}, {40, -450});
    Landscape(ad, {0.0f, 1.0f}, {0.0f, 1.0f}, {380, 140}, {40, -340});
    // Empty text makes SpriteButton skip its own label; the coin and the reward text below take
    // its place.
    SpriteButton(scene, ad, DrawAdButton(assets), "", 0);
    Engine::RectTransform& coin = UiBox(scene, "AdCoin", ad, {0.0f, 0.5f}, {0.5f, 0.5f}, {70, 70}, {160, 4});
    auto& coinImage = coin.GetGameObject().AddComponent<Engine::Image>();
    coinImage.sprite = art.coin;
    coinImage.raycastTarget = false;
    Engine::Text& reward = Label(scene, "Reward", ad, "", 50, glm::vec4(1.0f));
    // The coin is centred at 160 and 70 wide, so it ends at 195 and the text starts just after it.
    reward.GetRectTransform()->SetOffsetMin({200, 4});
    reward.alignment = Engine::EnTextAnchor::MIDDLE_LEFT;
    ad.GetGameObject().AddComponent<MoneyForAd>().rewardView = &reward;
    return menu;
}

void BuildCutOutBand(Engine::Scene& scene, Engine::Transform& canvasRoot, const UiArt& art) {
    Engine::RectTransform& band = UiBox(scene, "CutOutBand", canvasRoot, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {0, 0});
    // Replaces UiBox's single anchor point with the whole top edge. With stretched anchors a size
    // delta of 0 means the parent's full width, while the height starts at zero until
    // SafeAreaAdding sets it.
    band.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    band.SetSizeDelta({0, 0});
    auto& image = band.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = art.white;
    image.SetColor(glm::vec4(glm::vec3(kNight), 0.92f));
    image.raycastTarget = false;
    band.GetGameObject().AddComponent<Tamber::Notch::SafeAreaAdding>().typeArea =
        Tamber::Notch::SafeAreaAdding::EnTypeArea::UP;
}

}  // namespace Fireworks::Content
