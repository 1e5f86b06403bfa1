/*
 * Moves a hand picture between two points, swapping its sprite at each end, until a saved flag
 * says the gesture is learnt. Start reads that flag and either hides the object or builds an
 * endless sequence. Complete sets the flag, hides the object and kills the same sequence.
 */
#include "game/stages/TutorialHand.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveManager.h"

namespace Fireworks {

bool TutorialHand::IsComplete() const { return Tamber::Save::SaveManager::GetKey(saveKey, false); }

void TutorialHand::Complete() {
    Tamber::Save::SaveManager::SetKey(saveKey, true);
    GetGameObject().SetActive(false);
    sequence.Kill(false);
}

void TutorialHand::Start() {
    if (IsComplete()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (!firstPoint || !lastPoint) return;
    // The points are read once: the gesture keeps its path even if they move later.
    const glm::vec3 from = firstPoint->Position();
    const glm::vec3 to = lastPoint->Position();
    Engine::Transform& hand = GetTransform();
    hand.SetPosition(from);
    // The callbacks hold their own copies of these, and test the image each time because it may be
    // gone by then.
    Engine::Ref<Engine::Image> image = icon;
    const Engine::Sprite* pressed = tapOn;
    const Engine::Sprite* lifted = tapOff;
    // One round lasts twice animationTime and ends back at the start point, so the restart shows
    // no jump.
    sequence = Engine::Tweens::NewSequence(GetScene())
                   .AppendCallback([image, pressed] {
                       if (image) image->sprite = pressed;
                   })
                   .Append(Engine::Tweens::Move(hand, to, animationTime))
                   .AppendCallback([image, lifted] {
                       if (image) image->sprite = lifted;
                   })
                   .Append(Engine::Tweens::Move(hand, from, animationTime))
                   .SetLoops(-1, Engine::LoopType::RESTART);
}

}  // namespace Fireworks
