#pragma once

#include "engine/anim/AnimatorStateInfo.h"

namespace Engine {

class Animator;

// Code attached to one state of a controller. Each animator gets its own
// instance (made when the controller is given to it), so a behaviour may keep
// per-animator data such as subscribers. Hooks run inside the animator's update
// or inside the call that changed the state (Play, enabling):
// - OnStateEnter once per entry, OnStateExit once per exit, in pairs; disabling
//   the animator or swapping its controller is not an exit;
// - OnStateUpdate each frame the state advances, never in the frame of entry;
//   only behaviours that override it are called.
// A hook may set parameters, Play another state or deactivate the object; the
// animator stops what it was doing for that frame and goes on from there.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace Engine
