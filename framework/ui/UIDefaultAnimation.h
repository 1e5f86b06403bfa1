#pragma once

#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/EnTypeUI.h"

namespace Engine {
class FadeGroup;
}

namespace Tamber::UI {

// The default transition player: fades views in and out through their fade
// groups, in real (unscaled) time, and keeps the root fade group (on its own
// object) non-interactable while a fade runs. Holds at most one running fade
// per fade group.
class UIDefaultAnimation : public Engine::Component {
public:
    // One running fade of one object's fade group.
    class AnimationProcess {
    public:
        // Sets the local alpha to the start value, makes the root group
        // non-interactable, and activates the object when the start value is 0 (a show).
        AnimationProcess(Engine::FadeGroup* _mainGroup, Engine::FadeGroup& _localGroup, float _startValue,
                         float _finishValue, float _time, std::function<void()> _func);

        Engine::Ref<Engine::FadeGroup> mainGroup;  // the root group, non-interactable while this runs
        float startValue;                          // 0 for show, 1 for hide
        float finishValue;                         // 1 for show, 0 for hide
        float time;                                // seconds
        std::function<void()> func;                // called once when the fade completes; may be empty
        float interpolateValue = 0.0f;             // progress, grows by unscaled delta / time

        // The fade group being faded; nullptr once its object is destroyed.
        Engine::FadeGroup* LocalGroup() const { return localGroup.Get(); }
        // The local alpha equals finishValue exactly (or the group is gone).
        bool IsComplete() const;
        // Its completion has run (a later fade of the same group may have moved the alpha since).
        bool Ended() const { return ended; }
        // One frame: applies the alpha at the current progress, then advances it.
        // On completion: deactivates the object after a hide, makes the root
        // group interactable, calls func. A fade whose object was destroyed
        // only gives input back.
        void Play(float _unscaledDeltaTime);

    private:
        Engine::Ref<Engine::FadeGroup> localGroup;
        bool ended = false;
    };

    // Fades an object in (show) or out, over the UI manager's time for _type,
    // then calls _callback. Adds a fade group when the object has none (alpha 1).
    // Dropped when the object is active and the root group's alpha already
    // equals the target, and when a running fade already drives the same group
    // (that fade finishes as it started). A none object does nothing.
    void AddProcess(Engine::GameObject* _object, bool _show, EnTypeUI _type, std::function<void()> _callback = {});
    // AddProcess only when the group sits fully at the opposite alpha (a group
    // added here starts at alpha 0); nothing in mid-fade or at the target.
    void AddProcessOfNecessity(Engine::GameObject* _object, bool _show, EnTypeUI _type);

    // The running fades, in the order they were added.
    const std::deque<AnimationProcess>& AnimationProcesses() const { return animationProcesses; }
    // The root fade group on this object (added on first use when missing).
    Engine::FadeGroup& MainGroup();

    void Awake() override;
    void Update() override;

private:
    float TimeFor(EnTypeUI _type) const;

    // A deque: a completion callback may add fades while the list is being stepped.
    std::deque<AnimationProcess> animationProcesses;
    Engine::Ref<Engine::FadeGroup> mainGroup;
};

}  // namespace Tamber::UI
