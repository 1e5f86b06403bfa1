/*
 * Builds the share window and the buttons that lead to it from the storage screen, the shelves'
 * pop-ups and the finish screen. The FireworkSharing component on the window is the meeting point:
 * it gets the text views to fill, and the button handlers call it either to enter a code or to
 * share a firework's save data. The handlers look that data up when tapped, not when built, so
 * they follow what the shelf or the launch holds at that moment.
 */
#include "content/SharingUi.h"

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
#include "framework/ui/UIViewData.h"
#include "framework/ui/UtilitCloseWindow.h"
#include "game/menus/FireworkSharing.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/StageLaunch.h"

namespace Fireworks::Content {

namespace {

// Each handler below calls this first, so a tap is heard even when there turns out to be nothing
// to share.
void Tapped() { Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON); }

}  // namespace

// The order matters: the text views come first, then the component that refers to them, then the
// buttons whose handlers capture it. The storage places must already be filled in, with their
// pop-ups built, because the loop below attaches handlers just to those it finds.
FireworkSharing& BuildSharing(Engine::Scene& scene, const UiArt& art, Tamber::UI::UIViewData& storageScreen,
                              StageStorageScreen& storage, Tamber::UI::UIViewData& window, FinishLaunchScreen& finish) {
    Engine::RectTransform& panel =
        UiBox(scene, "Panel", window.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 560}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {600, 120}, {0, -24});
    Engine::Text& title = Label(scene, "Text", heading, "Share", 64, kCream);
    Engine::RectTransform& close =
        UiBox(scene, PlayerNames::kButtonClose, panel, {1.0f, 1.0f}, {0.5f, 0.5f}, {128, 128}, {-52, -52});
    auto& closeButton = SpriteButton(scene, close, art.closeButton, "", 0);
    close.GetGameObject().AddComponent<Tamber::UI::UtilitCloseWindow>().buttonCloseWindow = &closeButton;
    Engine::RectTransform& codeBox = UiBox(scene, "Code", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 220}, {0, -10});
    Engine::Text& code = Label(scene, "Text", codeBox, "", 56, glm::vec4(1.0f));
    // A code too long for one line of the 820-wide box continues on the next.
    code.wrap = true;
    Engine::RectTransform& note = UiBox(scene, "Note", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {820, 90}, {0, 50});
    Engine::Text& noteText = Label(scene, "Text", note, "", 40, kCream);

    auto& sharing = window.GetGameObject().AddComponent<FireworkSharing>();
    sharing.storage = &storage;
    sharing.shareWindow = &window;
    sharing.codeView = &code;
    sharing.titleView = &title;
    sharing.noteView = &noteText;
    // Handlers capture Refs and test them before use, since a button may still be tapped after the
    // object it calls is gone.
    Engine::Ref<FireworkSharing> shared(sharing);

    // At the right end of the storage screen's title bar, the title moved clear of it.
    if (Engine::Transform* bar = storageScreen.GetTransform().Find("SafeArea")->Find("TitleBar")) {
        // The 360 covers the button's width of 340 and its margin of 16, with 4 to spare.
        if (auto* barTitle = dynamic_cast<Engine::RectTransform*>(bar->Find("Title")))
            barTitle->SetOffsetMax({-360, 0});
        Engine::RectTransform& enter =
            UiBox(scene, "ButtonEnterCode", *bar, {1.0f, 0.5f}, {1.0f, 0.5f}, {340, 130}, {-16, 0});
        SpriteButton(scene, enter, art.menuButton, "Enter a code", 40).onClick.Add([shared] {
            Tapped();
            if (shared) shared->EnterCode();
        });
    }

    // In each shelf's pop-up: the code of the firework on that shelf, read when tapped (it may have been sold and
    // refilled).
    for (std::size_t i = 0; i < storage.storagePlaces.size(); ++i) {
        // This reference serves only the wiring; the handler must not capture it, because the list
        // may change before the tap.
        const StoragePlace& place = storage.storagePlaces[i];
        // A place without a pop-up, or whose pop-up has no share button, is passed over.
        if (!place.shelfView || !place.shelfView->buttonShare) continue;
        Engine::Ref<StageStorageScreen> shelves(storage);
        // The index is captured in place of the element and looked up anew on each tap, which is
        // why the handler checks it against the current size.
        const int index = static_cast<int>(i);
        place.shelfView->buttonShare->onClick.Add([shared, shelves, index] {
            Tapped();
            if (!shared || !shelves || index < 0 || index >= static_cast<int>(shelves->storagePlaces.size())) return;
            const StoragePlace& held = shelves->storagePlaces[static_cast<std::size_t>(index)];
            // The save data is dereferenced only for a filled shelf; on an empty one the tap
            // sounds and nothing opens.
            if (!held.IsEmpty()) shared->Share(*held.saveData);
        });
    }

    // On the finish screen, below the ways on; in landscape under the reward's right side.
    Engine::Transform* finishSafe = finish.GetTransform().Find("SafeArea");
    // Sits in the safe area when the finish screen has one, otherwise directly on the screen.
    Engine::RectTransform& share = UiBox(scene, "ButtonShare", finishSafe ? *finishSafe : finish.GetTransform(),
                                         {0.5f, 0.0f}, {0.5f, 0.5f}, {320, 130}, {0, 130});
    // A second placement for the same button, measured from the centre of the screen instead of
    // its bottom edge.
    Landscape(share, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 130}, {160, -405});
    Engine::Ref<FinishLaunchScreen> screen(finish);
    SpriteButton(scene, share, art.menuButton, "Share", 52).onClick.Add([shared, screen] {
        Tapped();
        // Each link is tested in turn before the next is followed: the component, the screen, its
        // launch and that launch's save data. If one is missing, nothing is shared.
        if (shared && screen && screen->stageLaunch && screen->stageLaunch->CurrentSaveData)
            shared->Share(*screen->stageLaunch->CurrentSaveData);
    });
    return sharing;
}

}  // namespace Fireworks::Content
