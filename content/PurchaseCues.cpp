/*
 * Puts a confirm window between a tap on a locked cell and its purchase, and celebrates the
 * unlocked cell. One window serves all the strips: a strip's confirmPurchase hands over the
 * purchase as a function, the window keeps it while the player decides, and the Buy or Not now
 * button runs or drops it. The strip's onUnlockItem then pulses the cell and throws coins out of
 * it.
 */
#include "content/PurchaseCues.h"

#include <cmath>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/picking/ItemDragManager.h"
#include "game/picking/ItemUIView.h"

namespace Fireworks::Content {

namespace {

using Tamber::Audio::AudioManager;
using Tamber::UI::UIManager;

constexpr float kPi = 3.14159265f;

// Holds the purchase the open window is about.
class PurchaseWindow : public Engine::Component {
public:
    Engine::Ref<Tamber::UI::UIViewData> view;
    Engine::Ref<Engine::Text> price;
    // The purchase waiting for an answer, empty when there is none. A new Ask replaces it, so only
    // the latest one can be bought.
    std::function<void()> pending;

    void Ask(const ItemUIView& cell, std::function<void()> purchase) {
        pending = std::move(purchase);
        if (price) price->text = "for " + std::to_string(cell.price) + " coins";
        UIManager::ShowWindow(view);
    }
    void Answer(bool buy) {
        // Moved out and cleared before it runs, so a second tap on Buy finds nothing to run, and a
        // purchase that asks again does not have its new question wiped. The explicit clear is
        // needed because a moved-from std::function may still hold something.
        std::function<void()> purchase = std::move(pending);
        pending = {};
        // HideWindow names no window, so it comes before the purchase; the other way round it
        // could close one that the purchase had just opened.
        UIManager::HideWindow();
        if (buy && purchase) purchase();
    }
};

// Sparks thrown off an unlocked cell, drawn over the whole canvas so the strip's edge does not cut them.
void Celebrate(Engine::Scene& scene, Engine::Transform& canvas, const UiArt& art, ItemUIView& cell) {
    Engine::Transform& self = cell.GetTransform();
    // Stops a pulse still running and puts the scale back to 1, so unlocks in quick succession do
    // not start from a half-grown cell.
    Engine::Tweens::Kill(self);
    self.SetLocalScale(glm::vec3(1.0f));
    Engine::Tweens::NewSequence(scene)
        .Append(Engine::Tweens::Scale(self, glm::vec3(1.2f), 0.16f))
        .Append(Engine::Tweens::Scale(self, glm::vec3(1.0f), 0.22f).SetEase(Engine::Ease::IN_OUT_SINE));
    const glm::vec3 at = self.Position();
    for (int i = 0; i < 10; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 10.0f;
        Engine::RectTransform& spark =
            UiBox(scene, "UnlockSpark", canvas, {0.0f, 0.0f}, {0.5f, 0.5f}, {26, 26}, {0, 0});
        // Sets the world position of the cell, which overrides the {0, 0} given to UiBox; sparks
        // hang on the canvas, so the cell's local position would not do.
        spark.SetPosition(at);
        auto& image = spark.GetGameObject().AddComponent<Engine::Image>();
        image.sprite = art.coin;
        image.raycastTarget = false;
        // Ten sparks 36 degrees apart fly 170 outwards: the first goes straight right, the sixth
        // straight left.
        const glm::vec3 to = at + glm::vec3(std::cos(angle), std::sin(angle), 0.0f) * 170.0f;
        Engine::Ref<Engine::GameObject> doomed(&spark.GetGameObject());
        Engine::Ref<Engine::Image> fade(&image);
        // Move and fade run side by side for half a second, and only then does the callback
        // destroy the spark. Both callbacks hold Refs, since the spark may be gone before they
        // run.
        Engine::Tweens::NewSequence(scene)
            .Append(Engine::Tweens::Move(spark, to, 0.5f))
            .Join(Engine::Tweens::Number(scene, 1.0f, 0.0f, 0.5f,
                                         [fade](float a) {
                                             if (fade) fade->SetColor({1.0f, 1.0f, 1.0f, a});
                                         }))
            .AppendCallback([doomed] {
                if (doomed) doomed->GetScene().Destroy(*doomed);
            });
    }
}

}  // namespace

void AddPurchaseCues(Engine::Scene& scene, Engine::Transform& canvas, const UiArt& art,
                     const std::vector<ItemDragManager*>& strips) {
    Engine::RectTransform& root = UiFill(scene, "PurchaseWindow", canvas);
    auto& view = root.GetGameObject().AddComponent<Tamber::UI::UIViewData>();
    auto& window = root.GetGameObject().AddComponent<PurchaseWindow>();
    // Hidden from the start; Ask brings it up through UIManager.
    root.GetGameObject().SetActive(false);
    window.view = &view;

    Engine::RectTransform& panel = UiBox(scene, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 640}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 140}, {0, -30});
    Label(scene, "Text", heading, "Unlock it?", 64, kCream);
    Engine::RectTransform& coin = UiBox(scene, "Coin", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {110, 110}, {-250, 40});
    coin.GetGameObject().AddComponent<Engine::Image>().sprite = art.coin;
    Engine::RectTransform& price = UiBox(scene, "Price", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 120}, {60, 40});
    window.price = &Label(scene, "Text", price, "", 54, glm::vec4(1.0f));

    Engine::RectTransform& cancel =
        UiBox(scene, "ButtonCancel", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {380, 150}, {-205, 50});
    Engine::Button& cancelButton = SpriteButton(scene, cancel, art.menuButton, "Not now", 56);
    Engine::RectTransform& buy = UiBox(scene, "ButtonBuy", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {380, 150}, {205, 50});
    Engine::Button& buyButton = SpriteButton(scene, buy, art.menuButton, "Buy", 60);

    Engine::Ref<PurchaseWindow> windowRef(window);
    cancelButton.onClick.Add([windowRef] {
        AudioManager::PlayDefault(AudioManager::TAP_BUTTON_BACK);
        if (windowRef) windowRef->Answer(false);
    });
    buyButton.onClick.Add([windowRef] {
        AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
        if (windowRef) windowRef->Answer(true);
    });

    Engine::Ref<Engine::Transform> canvasRef(&canvas);
    // A copy, because the callbacks below stay on the strips after this call returns and the
    // caller's art may be gone by then.
    const UiArt sparks = art;
    for (ItemDragManager* strip : strips) {
        if (!strip) continue;
        strip->confirmPurchase = [windowRef](ItemUIView& cell, std::function<void()> purchase) {
            // Out of reach: nothing to ask; the wallet refuses it and says so.
            Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money();
            // Having exactly the price is enough to be asked: 50 coins for a price of 50 open the
            // window, 49 go straight to the purchase. So does a missing window or money currency,
            // which means purchase() has to check the balance itself.
            if (!windowRef || !money || money->CurrentValue() < cell.price) {
                purchase();
                return;
            }
            windowRef->Ask(cell, std::move(purchase));
        };
        strip->onUnlockItem = [canvasRef, sparks](ItemUIView& cell) {
            if (canvasRef) Celebrate(cell.GetScene(), *canvasRef, sparks, cell);
        };
    }
}

}  // namespace Fireworks::Content
