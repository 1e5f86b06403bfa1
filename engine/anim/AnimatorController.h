#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/StringToHash.h"

namespace Engine {

enum class EnAnimatorParameterType { FLOAT, INT, BOOL, TRIGGER };

struct AnimatorParameter {
    std::string name;
    AnimHash id = 0;
    EnAnimatorParameterType type = EnAnimatorParameterType::FLOAT;
    float defaultFloat = 0.0f;
    int defaultInt = 0;  // also a BOOL's default, as 0 or 1
};

// IF / IF_NOT test a trigger or a bool; GREATER / LESS a float or an int
// against the threshold; EQUALS / NOT_EQUAL an int (or a float, exactly).
enum class EnAnimatorConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };

// One condition of a transition, as authored: by parameter name.
struct AnimatorCondition {
    EnAnimatorConditionMode mode = EnAnimatorConditionMode::IF;
    std::string parameter;
    float threshold = 0.0f;

    static AnimatorCondition Trigger(std::string name) { return {EnAnimatorConditionMode::IF, std::move(name), 0.0f}; }
    static AnimatorCondition If(std::string name) { return {EnAnimatorConditionMode::IF, std::move(name), 0.0f}; }
    static AnimatorCondition IfNot(std::string name) {
        return {EnAnimatorConditionMode::IF_NOT, std::move(name), 0.0f};
    }
    static AnimatorCondition Greater(std::string name, float value) {
        return {EnAnimatorConditionMode::GREATER, std::move(name), value};
    }
    static AnimatorCondition Less(std::string name, float value) {
        return {EnAnimatorConditionMode::LESS, std::move(name), value};
    }
    static AnimatorCondition Equals(std::string name, int value) {
        return {EnAnimatorConditionMode::EQUALS, std::move(name), static_cast<float>(value)};
    }
    static AnimatorCondition NotEqual(std::string name, int value) {
        return {EnAnimatorConditionMode::NOT_EQUAL, std::move(name), static_cast<float>(value)};
    }
};

// Makes one animator's instance of a behaviour.
struct StateBehaviourFactory {
    std::function<std::unique_ptr<StateMachineBehaviour>()> make;
    bool wantsUpdate = false;  // the type overrides OnStateUpdate
};

// A state as the controller keeps it, names resolved to indices.
struct AnimatorState {
    std::string name;
    AnimHash nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int speedParameter = -1;       // index of a FLOAT parameter the speed is multiplied by; -1: none
    std::vector<int> transitions;  // indices into AnimatorController::Transitions(), in the order added
    std::vector<StateBehaviourFactory> behaviours;

    // Seconds of one pass: the clip's length, or 1 for a state without a clip
    // (or with a zero-length clip), so that exit times on it read as seconds.
    float Length() const { return clip && clip->Length() > 0.0f ? clip->Length() : 1.0f; }
};

struct AnimatorTransition {
    struct Condition {
        EnAnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    int from = -1;  // AnimatorController::kAnyState for an any-state transition
    int to = -1;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

// The shared description of a state machine: parameters, states with their
// clips and behaviours, and the transitions between them. Build it completely,
// then hand it (as a shared_ptr to const) to any number of animators; what one
// animator is doing (parameter values, current state, time) lives in that
// animator, never here.
//
// Names are resolved here once: a transition refers to its parameters and a
// state to its speed parameter by index, so add parameters before the states
// and transitions that use them. Bad authored data (an unknown or mistyped
// parameter, a duplicate name, a state index out of range) logs one line and
// the offending item is left out; the add returns -1.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    // Returns the new parameter's index.
    int AddFloat(std::string name, float defaultValue = 0.0f);
    int AddInteger(std::string name, int defaultValue = 0);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);

    struct StateDesc {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // none: an empty state lasting one second
        float speed = 1.0f;
        std::string speedParameter;  // a FLOAT parameter the speed is multiplied by; empty: none
    };
    // Returns the new state's index. The first state added is the default state.
    int AddState(StateDesc desc);
    void SetDefaultState(int state);
    int DefaultState() const { return defaultState; }

    struct TransitionDesc {
        int from = kAnyState;
        int to = -1;
        // All must hold. Triggers among them are consumed when the transition is taken.
        std::vector<AnimatorCondition> conditions;
        // When set, also requires the state's normalised time to have reached it
        // (1: the end of the first pass); measured on the state being left.
        std::optional<float> exitTime;
        // Seconds of cross-fade into the new state; 0 switches at once.
        float duration = 0.0f;
        // Any-state transitions only: may restart the state they lead to.
        bool canTransitionToSelf = false;
    };
    // Transitions are tested each frame: any-state ones first, then the current
    // state's, each group in the order added; the first that holds is taken.
    int AddTransition(TransitionDesc desc);

    // Attaches a behaviour of type T to a state; every animator playing this
    // controller gets its own T, built from copies of `args`.
    template <class T, class... Args>
    void AddBehaviour(int state, Args... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "AddBehaviour takes a StateMachineBehaviour type");
        if (!CheckState(state, "a behaviour")) return;
        using Hook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&);
        states[static_cast<std::size_t>(state)].behaviours.push_back(StateBehaviourFactory{
            [args...]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(args...); },
            !std::is_same_v<decltype(&T::OnStateUpdate), Hook>});
    }

    // -1 when nothing has that name.
    int FindParameter(AnimHash id) const;
    int FindParameter(std::string_view name) const { return FindParameter(StringToHash(name)); }
    int FindState(AnimHash nameHash) const;
    int FindState(std::string_view name) const { return FindState(StringToHash(name)); }

    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    const std::vector<AnimatorState>& States() const { return states; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
    const std::vector<int>& AnyStateTransitions() const { return anyStateTransitions; }

private:
    int AddParameter(AnimatorParameter parameter);
    bool CheckState(int state, const char* what) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;
    int defaultState = -1;
};

}  // namespace Engine
