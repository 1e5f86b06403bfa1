#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class FadeGroup;
}  // namespace Engine

namespace Tamber::UI {

// Lets a view animate itself: its animator gets the trigger "show" or "hide"
// and the float "speed" = 1 / time, and the clips end with an animation event
// named "AnimationComplete", which this component binds to AnimationComplete().
// The root fade group is non-interactable from the start of a transition until
// AnimationComplete.
//
// A transition that cannot play (no animator, or its animator inactive, as on
// a view hidden while its object is inactive) completes at once, so input is
// never left disabled by a clip that cannot run.
class UIOverrideAnimation : public Engine::Component {
public:
    // The animation controller player; when empty, the one on this object, taken on first use.
    Engine::Ref<Engine::Animator> animator;

    // True after a show was started, false after a hide; true by default.
    bool IsShow() const { return isShow; }
    void SetIsShow(bool value) { isShow = value; }

    // Stores _onComplete, blocks input, activates this object, and plays "show".
    void PlayAnimationShow(float _time, std::function<void()> _onComplete);
    // Drops any stored callback, blocks input, and plays "hide".
    void PlayAnimationHide(float _time);
    // The end of a clip: deactivates this object after a hide, gives input
    // back, and calls the stored callback once.
    void AnimationComplete();

    void OnDestroy() override;

private:
    Engine::Animator* TakeAnimator();
    Engine::FadeGroup* RootGroup() const;
    // Whether the animator will play what it is told now.
    bool CanPlay(const Engine::Animator* _animator) const;

    std::function<void()> onComplete;
    bool isShow = true;
    Engine::Ref<Engine::Animator> boundAnimator;
    Engine::EventToken completeBinding = 0;
};

}  // namespace Tamber::UI
