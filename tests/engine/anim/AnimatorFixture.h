#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "tests/support/SceneFixture.h"

namespace AnimTest {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorCondition;
using Engine::AnimatorController;
using Engine::AnimatorStateInfo;
using Engine::EnTransformProperty;

// Writes "enter X", "update X", "exit X" into a journal the test owns.
class Recorder : public Engine::StateMachineBehaviour {
public:
    explicit Recorder(std::vector<std::string>* journal, bool updates = false) : log(journal), logUpdates(updates) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override { Write("enter ", state); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state) override {
        if (logUpdates) Write("update ", state);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state) override { Write("exit ", state); }

private:
    void Write(const char* what, const AnimatorStateInfo& state) { log->push_back(what + std::string(state.name)); }
    std::vector<std::string>* log;
    bool logUpdates;
};

// The notifier the mixing stage's spoon carries: the state's exit becomes a callback.
class FinishNotifier : public Engine::StateMachineBehaviour {
public:
    Engine::Event<> onFinish;
    void OnStateExit(Animator&, const AnimatorStateInfo&) override {
        if (!onFinish.Empty()) onFinish.Invoke();
    }
};

// One object with an Animator and a controller under construction; Begin()
// hands the finished controller over.
class AnimatorFixture : public TestSupport::SceneFixture {
protected:
    Engine::GameObject& object = Create("animated");
    Animator& animator = object.AddComponent<Animator>();
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    static std::shared_ptr<AnimationClip> Clip(float length, bool loop = false) {
        return std::make_shared<AnimationClip>(length, loop);
    }
    void Begin() { animator.SetController(controller); }
    std::string State() const { return std::string(animator.GetCurrentStateInfo().name); }
    float Normalized() const { return animator.GetCurrentStateInfo().normalizedTime; }
    // Steps one frame at a time until the state is `name`; the number of frames
    // it took, or -1 if it did not happen within `limit`.
    int FramesUntil(const std::string& name, float dt, int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1, dt);
            if (State() == name) return frame;
        }
        return -1;
    }
};

}  // namespace AnimTest
