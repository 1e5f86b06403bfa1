/*
 * Builds the order board in three places of the interface: the window with its rows, the button on
 * the start screen that opens it, and the bonus line on the finish screen. The OrderBoard
 * component sits on the window's own object and gets references to the row texts, which are
 * created empty here. The finish screen gets the same board and its line, so both screens work
 * from one set of orders.
 */
#include "content/OrdersUi.h"

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/PlayerNames.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "framework/ui/UtilitCloseWindow.h"
#include "game/menus/OrderBoard.h"
#include "game/stages/FinishLaunchScreen.h"

namespace Fireworks::Content {

OrderBoard& BuildOrders(Engine::Scene& scene, const UiArt& art, Engine::RectTransform& startSafeArea,
                        Tamber::UI::UIViewData& window, FinishLaunchScreen& finish) {
    // The board's window: a title, three rows of an ask and its bonus, a close button.
    Engine::RectTransform& panel =
        UiBox(scene, "Panel", window.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 900}, {0, 0});
    // UiBox sets the first placement and Landscape a second one for wide screens, so a change of
    // layout usually has to be made in both calls.
    Landscape(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 860}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {700, 120}, {0, -24});
    Label(scene, "Text", heading, "Orders", 64, kCream);
    Engine::RectTransform& close =
        UiBox(scene, PlayerNames::kButtonClose, panel, {1.0f, 1.0f}, {0.5f, 0.5f}, {128, 128}, {-52, -52});
    auto& closeButton = SpriteButton(scene, close, art.closeButton, "", 0);
    close.GetGameObject().AddComponent<Tamber::UI::UtilitCloseWindow>().buttonCloseWindow = &closeButton;

    auto& board = window.GetGameObject().AddComponent<OrderBoard>();
    for (int i = 0; i < OrderBoard::kOrders; ++i) {
        // Rows hang from the panel's top at -190, -410 and -630 for three orders. At 200 high they
        // leave gaps of 20, and the last ends at -830, inside the 860 of the landscape panel; a
        // fourth would not fit.
        const float y = -190.0f - 220.0f * static_cast<float>(i);
        Engine::RectTransform& row =
            UiBox(scene, "Order" + std::to_string(i), panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {860, 200}, {0, y});
        Landscape(row, {0.5f, 1.0f}, {0.5f, 1.0f}, {1100, 200}, {0, y});
        auto& shade = row.GetGameObject().AddComponent<Engine::Image>();
        shade.sprite = art.white;
        shade.SetColor({0.0f, 0.0f, 0.1f, 0.35f});
        shade.raycastTarget = false;
        Engine::Text& ask = Label(scene, "Ask", row, "", 44, glm::vec4(1.0f));
        ask.wrap = true;
        ask.alignment = Engine::EnTextAnchor::MIDDLE_LEFT;
        ask.GetRectTransform()->SetOffsetMin({30, 0});
        // Leaves the right 230 of the row free: the bonus box is 210 wide and stands 20 in from
        // the edge, so a long ask wraps before it reaches the coin.
        ask.GetRectTransform()->SetOffsetMax({-230, 0});
        Engine::RectTransform& pay = UiBox(scene, "Bonus", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {210, 120}, {-20, 0});
        Engine::RectTransform& coin = UiBox(scene, "Coin", pay, {0.0f, 0.5f}, {0.0f, 0.5f}, {70, 70}, {0, 0});
        auto& coinImage = coin.GetGameObject().AddComponent<Engine::Image>();
        coinImage.sprite = art.coin;
        coinImage.raycastTarget = false;
        Engine::Text& bonus = Label(scene, "Text", pay, "", 50, kCream);
        // Starts the number 10 past the coin, which takes up the first 70.
        bonus.GetRectTransform()->SetOffsetMin({80, 0});
        bonus.alignment = Engine::EnTextAnchor::MIDDLE_LEFT;
        // Both lists grow once per row, so the same index gives the ask and the bonus of one
        // order.
        board.orderViews.emplace_back(&ask);
        board.bonusViews.emplace_back(&bonus);
    }

    // Across from the money-for-ad button; in landscape under it.
    Engine::RectTransform& open =
        UiBox(scene, "ButtonOrders", startSafeArea, {1.0f, 1.0f}, {1.0f, 1.0f}, {380, 140}, {-40, -450});
    Landscape(open, {0.0f, 1.0f}, {0.0f, 1.0f}, {380, 140}, {40, -510});
    Engine::Button& openButton = SpriteButton(scene, open, art.menuButton, "Orders", 56);
    // The click callback may outlive the window, so it keeps a Ref and checks it before showing.
    Engine::Ref<Tamber::UI::UIViewData> shown(window);
    openButton.onClick.Add([shown] {
        Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
        if (shown) Tamber::UI::UIManager::ShowWindow(shown);
    });

    // The finish screen's line for a filled order, under the reward.
    Engine::Transform* finishSafe = finish.GetTransform().Find("SafeArea");
    Engine::RectTransform& line = UiBox(scene, "OrderBonusLine", finishSafe ? *finishSafe : finish.GetTransform(),
                                        {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 100}, {0, -150});
    Landscape(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 90}, {-300, -430});
    Engine::Text& filled = Label(scene, "OrderBonus", line, "", 60, kCream);
    // Starts hidden, as not every launch fills an order; the finish screen holds it through
    // orderBonusView.
    filled.GetGameObject().SetActive(false);
    finish.orderBoard = &board;
    finish.orderBonusView = &filled;
    return board;
}

}  // namespace Fireworks::Content
