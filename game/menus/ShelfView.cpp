/*
 * Opens, closes and answers the pop-up of one storage shelf. Init supplies the place's index and
 * the storage screen, which does the real launching and selling; the view only passes its index
 * on. Opening first asks the screen, then scales the buttons from 0 to 1, and closing runs the
 * scale back. With a pop-up set, isShow changes when a scale ends, not when it starts.
 */
#include "game/menus/ShelfView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/menus/StageStorageScreen.h"

namespace Fireworks {

namespace {

using Tamber::Audio::AudioManager;

template <class F>
void Bind(Engine::Button* button, ShelfView& view, F handler) {
    if (!button) return;
    button->onClick.Add(view, [&view, handler] { (view.*handler)(); });
}

}  // namespace

void ShelfView::Init(int _index, StageStorageScreen* _stageStorageScreen) {
    index = _index;
    stageStorageScreen = _stageStorageScreen;
}

void ShelfView::Start() {
    Bind(GetGameObject().GetComponent<Engine::Button>(), *this, &ShelfView::ButtonShowContextButtons);
    Bind(buttonClose.Get(), *this, &ShelfView::ButtonHideContextButtons);
    Bind(buttonLaunch.Get(), *this, &ShelfView::ButtonLaunch);
    Bind(buttonSell.Get(), *this, &ShelfView::ButtonSell);
}

void ShelfView::ButtonShowContextButtons() {
    // isShow is tested first because OpenShelfView closes the shelf that is current, which would
    // be this one if it were already open. An empty place is refused here.
    if (isShow || !stageStorageScreen || !stageStorageScreen->OpenShelfView(index)) return;
    if (!contextButtonsParent) return;
    // Over the shelves beside it: the pop-up may reach over them, and the one on top takes the taps.
    Engine::Transform& shelf = GetTransform();
    if (shelf.Parent()) shelf.SetSiblingIndex(shelf.Parent()->ChildCount() - 1);
    Engine::Transform& buttons = *contextButtonsParent;
    // A second tap during the opening gets this far, as isShow is still false, so the running
    // scale is dropped and starts again from 0.
    Engine::Tweens::Kill(buttons);
    buttons.SetLocalScale(glm::vec3(0.0f));
    buttons.GetGameObject().SetActive(true);
    Engine::Ref<ShelfView> self(this);
    Engine::Tweens::Scale(buttons, glm::vec3(1.0f), animationTime).OnComplete([self] {
        if (self) self->isShow = true;
    });
}

void ShelfView::ButtonHideContextButtons() {
    if (!isShow) return;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stageStorageScreen) stageStorageScreen->CloseShelfView();
    if (!contextButtonsParent) {
        isShow = false;
        return;
    }
    Engine::Transform& buttons = *contextButtonsParent;
    Engine::Tweens::Kill(buttons);
    buttons.SetLocalScale(glm::vec3(1.0f));
    Engine::Ref<ShelfView> self(this);
    Engine::Ref<Engine::GameObject> object(&buttons.GetGameObject());
    Engine::Tweens::Scale(buttons, glm::vec3(0.0f), animationTime).OnComplete([self, object] {
        // Deactivated only after the scale, or the shrinking would not be seen. The shelf and the
        // pop-up are tested separately, since either may be gone by then.
        if (object) object->SetActive(false);
        if (self) self->isShow = false;
    });
}

void ShelfView::ButtonLaunch() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stageStorageScreen) stageStorageScreen->LaunchFirework(index);
}

void ShelfView::ButtonSell() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (stageStorageScreen) stageStorageScreen->SellFirework(index);
    // The sold place is empty now and has nothing left to launch or sell, so its pop-up closes
    // too.
    ButtonHideContextButtons();
}

}  // namespace Fireworks
