#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Event.h"

namespace Fireworks {

// On one state of an animation controller: the state's exit becomes a callback.
class AnimationFinish : public Engine::StateMachineBehaviour {
public:
    Engine::Event<> onFinish;

    void OnStateExit(Engine::Animator& /*animator*/, const Engine::AnimatorStateInfo& /*state*/) override {
        if (!onFinish.Empty()) onFinish.Invoke();
    }
};

}  // namespace Fireworks
