#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/StringToHash.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

enum class EnAnimatorUpdateMode {
    NORMAL,         // game time: scaled, stops when the time scale is 0
    UNSCALED_TIME,  // real time, for UI that must move while the game is paused
};

// Plays an AnimatorController on its object. Each Update (while active and
// enabled) it:
//   1. advances the playing state(s) by delta × `speed` × the state's speed;
//   2. writes their pose onto the bound transforms (blended while cross-fading);
//   3. fires the clip events the step crossed (once per pass, in time order),
//      then the state behaviours' OnStateUpdate;
//   4. ends a cross-fade whose duration is over (the old state's exit);
//   5. unless a cross-fade runs, takes the first transition that holds (at most
//      one per frame, so one trigger moves the machine one state) and writes
//      the new state's pose at time 0.
// A step that leaves a state still plays that state to the end of the step.
// The clip's curves reach their objects through paths resolved when the
// animator binds (the first pose it writes after being enabled, given a
// controller or told to Rebind); an object missing then is skipped and logged.
// Per frame it works on indices and ids only: names are looked up when a
// parameter is set by name, when Play is called and when binding.
//
// Enabling (activating the object) restarts the machine: the default state is
// entered at time 0 and pending triggers are dropped, since a command given to
// a sleeping animator is stale by the time it wakes; floats, ints and bools
// keep their values. An inactive animator plays nothing: no time, no events,
// no behaviour hooks, and Play is ignored.
class Animator : public Component {
public:
    EnAnimatorUpdateMode updateMode = EnAnimatorUpdateMode::NORMAL;  // default NORMAL
    float speed = 1.0f;  // multiplies every state's speed; default 1, negative values hold like 0

    // Replaces the controller: parameters take the controller's defaults, this
    // animator gets fresh behaviour instances, and (if active) the default state
    // is entered at once. The old state hears no exit. Setting the same
    // controller again changes nothing.
    void SetController(std::shared_ptr<const AnimatorController> newController);
    const AnimatorController* Controller() const { return controller.get(); }

    // Parameters, by name or by StringToHash(name). A name the controller does
    // not have, or of another type, logs one line and changes nothing; reads of
    // it give 0 / false. A trigger stays set until a transition testing it is
    // taken or it is reset.
    void SetTrigger(std::string_view name) { WriteTrigger(StringToHash(name), name, true); }
    void SetTrigger(AnimHash id) { WriteTrigger(id, {}, true); }
    void ResetTrigger(std::string_view name) { WriteTrigger(StringToHash(name), name, false); }
    void ResetTrigger(AnimHash id) { WriteTrigger(id, {}, false); }
    void SetFloat(std::string_view name, float value) { WriteFloat(StringToHash(name), name, value); }
    void SetFloat(AnimHash id, float value) { WriteFloat(id, {}, value); }
    float GetFloat(std::string_view name) const { return ReadFloat(StringToHash(name), name); }
    float GetFloat(AnimHash id) const { return ReadFloat(id, {}); }
    void SetInteger(std::string_view name, int value) {
        WriteInt(StringToHash(name), name, EnAnimatorParameterType::INT, value);
    }
    void SetInteger(AnimHash id, int value) { WriteInt(id, {}, EnAnimatorParameterType::INT, value); }
    int GetInteger(std::string_view name) const {
        return ReadInt(StringToHash(name), name, EnAnimatorParameterType::INT);
    }
    int GetInteger(AnimHash id) const { return ReadInt(id, {}, EnAnimatorParameterType::INT); }
    void SetBool(std::string_view name, bool value) {
        WriteInt(StringToHash(name), name, EnAnimatorParameterType::BOOL, value ? 1 : 0);
    }
    void SetBool(AnimHash id, bool value) { WriteInt(id, {}, EnAnimatorParameterType::BOOL, value ? 1 : 0); }
    bool GetBool(std::string_view name) const {
        return ReadInt(StringToHash(name), name, EnAnimatorParameterType::BOOL) != 0;
    }
    bool GetBool(AnimHash id) const { return ReadInt(id, {}, EnAnimatorParameterType::BOOL) != 0; }

    // Leaves the current state (and a running cross-fade) and enters the named
    // state at `normalizedTime`, writing its pose at once; naming the current
    // state restarts it. An unknown name logs one line; on an inactive animator
    // it does nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f) {
        PlayState(StringToHash(stateName), stateName, normalizedTime);
    }
    void Play(AnimHash stateHash, float normalizedTime = 0.0f) { PlayState(stateHash, {}, normalizedTime); }

    // The state playing; while cross-fading, the state being left; while
    // inactive, the state it was in when it stopped.
    AnimatorStateInfo GetCurrentStateInfo() const { return Info(current); }
    bool IsInTransition() const { return blending; }
    // The state a cross-fade leads to; index -1 when none runs.
    AnimatorStateInfo GetNextStateInfo() const { return blending ? Info(next) : AnimatorStateInfo{}; }

    // Calls `callback` each time an event named `eventName` fires, after the
    // callbacks bound before it. Returns the token that removes exactly this
    // binding; 0 (binding nothing) for an empty callback. Binding or unbinding
    // inside a callback is safe: the event being fired calls the callbacks
    // bound when it started, as Event::Invoke does.
    EventToken BindEvent(std::string_view eventName, std::function<void()> callback);
    // An unknown or spent token is ignored.
    void UnbindEvent(EventToken eventToken);
    // Raised for every event fired, after the callbacks bound to its name.
    Event<const AnimationEvent&> onAnimationEvent;

    // This animator's first behaviour of type T on any state (states in order),
    // or nullptr.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& list : behaviours)
            for (const auto& slot : list)
                if (auto* typed = dynamic_cast<T*>(slot.behaviour.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> found;
        for (const auto& list : behaviours)
            for (const auto& slot : list)
                if (auto* typed = dynamic_cast<T*>(slot.behaviour.get())) found.push_back(typed);
        return found;
    }

    // Resolves the curves' paths again at the next update, for when the objects
    // under the animator have changed.
    void Rebind() { bound = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;     // seconds in the state, not wrapped at loops
        bool entered = false;  // OnStateEnter ran and OnStateExit has not yet
        bool fresh = true;     // not advanced yet: events at the start time are still due
    };
    struct BehaviourSlot {
        std::unique_ptr<StateMachineBehaviour> behaviour;
        bool wantsUpdate;
    };
    using BehaviourLists = std::vector<std::vector<BehaviourSlot>>;
    enum class TargetKind : std::uint8_t { POSITION, EULER_ROTATION, SCALE, PROPERTY };
    // One value the controller's clips write, on one object.
    struct Target {
        Ref<Transform> transform;
        TargetKind kind = TargetKind::POSITION;
        AnimHash propertyId = 0;
        glm::vec3 last{0.0f};  // the value written last (a property's in x)
        bool written = false;
        glm::vec3 from{0.0f};  // at the start of the running cross-fade
        bool hasFrom = false;
        // Scratch of one cross-faded pose: the two states' values.
        glm::vec3 a{0.0f}, b{0.0f};
        std::uint8_t has = 0;
        const PropertyCurve* via = nullptr;
    };
    // For one state: the target of each of its clip's curves (-1: not found).
    struct StateBinding {
        std::vector<int> transformTargets;
        std::vector<int> propertyTargets;
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
    };
    struct NamedEvent {
        AnimHash id = 0;
        Event<> callbacks;
    };
    struct EventBinding {
        EventToken token;
        std::size_t namedEvent;
        EventToken inner;
    };
    // A controller swapped out while hooks were running, with its behaviours,
    // kept until those hooks have returned.
    struct Retired {
        std::shared_ptr<const AnimatorController> controller;
        BehaviourLists behaviours;
    };
    class DispatchScope;

    void WriteTrigger(AnimHash id, std::string_view name, bool value);
    void WriteFloat(AnimHash id, std::string_view name, float value);
    float ReadFloat(AnimHash id, std::string_view name) const;
    void WriteInt(AnimHash id, std::string_view name, EnAnimatorParameterType type, int value);
    int ReadInt(AnimHash id, std::string_view name, EnAnimatorParameterType type) const;
    int ParameterIndex(AnimHash id, std::string_view name, EnAnimatorParameterType type) const;
    void PlayState(AnimHash stateHash, std::string_view name, float normalizedTime);

    // The stretch of a state's time one step covered.
    struct Pass {
        int state = -1;
        double from = 0.0, to = 0.0;
        bool includeFrom = false;
    };

    void Step(float deltaTime);
    Pass AdvanceTime(Playback& playback, float deltaTime);
    // Fires the pass's events, then the state's OnStateUpdate hooks; false when
    // a callback changed what the machine is doing.
    bool Report(const Playback& playback, const Pass& pass);
    bool FireEvents(const Pass& pass);
    void Dispatch(const AnimationEvent& event);
    int FindTransition() const;
    bool Holds(const AnimatorTransition& transition) const;
    void TakeTransition(int transition);
    void FinishCrossFade();
    void EnterDefaultState();
    void EnterState(Playback& playback, int state, double time);
    void ExitState(Playback& playback);
    void ResetPlayback();
    float StateSpeed(int state) const;
    AnimatorStateInfo Info(const Playback& playback) const;

    void Bind();
    Transform* Resolve(std::string_view path) const;
    int TargetFor(Transform& transform, TargetKind kind, AnimHash propertyId);
    float SampleTime(const Playback& playback) const;
    // False when a property setter changed what the machine is doing.
    bool ApplyPose();
    void StartCrossFadePose();
    bool Write(Target& target, const glm::vec3& value, const PropertyCurve* via);
    void Complain(std::string_view what, std::string_view name, AnimHash id) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<ParameterValue> parameters;
    BehaviourLists behaviours;
    Playback current, next;
    bool blending = false;
    float blendElapsed = 0.0f;
    float blendDuration = 0.0f;
    std::vector<Target> targets;
    std::vector<StateBinding> bindings;
    bool bound = false;
    std::deque<NamedEvent> namedEvents;  // a deque: bindings made inside a callback must not move the others
    std::vector<EventBinding> eventBindings;
    EventToken lastEventToken = 0;
    bool playing = false;  // between OnEnable and OnDisable
    // Bumped whenever something replaces what the machine is doing (Play, enable,
    // disable, a new controller); a loop that sees it change after a callback stops.
    std::uint32_t epoch = 0;
    int dispatchDepth = 0;
    std::vector<Retired> retired;
};

}  // namespace Engine
