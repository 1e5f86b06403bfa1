/*
 * Builds the tables of a state machine, turning authored names into indices as each item is added.
 * Parameters go in first, since states look up their speed parameter and transitions their
 * conditions among those already present. Both kinds of item pass through a check that logs a line
 * on bad data, and the add functions report a refusal as -1. Nothing is ever removed or reordered
 * here, so an index once returned stays valid, and transitions, states and the default state refer
 * to each other by such indices.
 */
#include "engine/anim/AnimatorController.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

void Complain(std::string_view what, std::string_view name) {
    std::string line = "AnimatorController: ";
    line += what;
    line += " '";
    line += name;
    line += "'";
    Log::Debug(line);
}

// Decides which tests a parameter type can take: IF on a FLOAT is refused, and so is GREATER on a
// BOOL. AddTransition relies on this, so a stored condition always matches its parameter's type.
bool ModeFits(EnAnimatorConditionMode mode, EnAnimatorParameterType type) {
    switch (mode) {
        case EnAnimatorConditionMode::IF:
        case EnAnimatorConditionMode::IF_NOT:
            return type == EnAnimatorParameterType::BOOL || type == EnAnimatorParameterType::TRIGGER;
        case EnAnimatorConditionMode::GREATER:
        case EnAnimatorConditionMode::LESS:
        case EnAnimatorConditionMode::EQUALS:
        case EnAnimatorConditionMode::NOT_EQUAL:
            return type == EnAnimatorParameterType::FLOAT || type == EnAnimatorParameterType::INT;
    }
    return false;
}

}  // namespace

// The Add functions for each type pass 0 as the id; the real one is computed here from the name,
// so the id and the name cannot disagree.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    parameter.id = StringToHash(parameter.name);
    // Lookups go by id, so a clash (a repeated name, or a rare hash collision) would hide one of the two.
    if (FindParameter(parameter.id) >= 0) {
        Complain("parameter name taken:", parameter.name);
        return -1;
    }
    parameters.push_back(std::move(parameter));
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter({std::move(name), 0, EnAnimatorParameterType::FLOAT, defaultValue, 0});
}

int AnimatorController::AddInteger(std::string name, int defaultValue) {
    return AddParameter({std::move(name), 0, EnAnimatorParameterType::INT, 0.0f, defaultValue});
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter({std::move(name), 0, EnAnimatorParameterType::BOOL, 0.0f, defaultValue ? 1 : 0});
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), 0, EnAnimatorParameterType::TRIGGER, 0.0f, 0});
}

int AnimatorController::AddState(StateDesc desc) {
    AnimatorState state;
    state.nameHash = StringToHash(desc.name);
    if (FindState(state.nameHash) >= 0) {
        Complain("state name taken:", desc.name);
        return -1;
    }
    // A bad speed parameter does not reject the state: the line is logged, speedParameter keeps
    // its -1, and the state is added with its plain speed.
    if (!desc.speedParameter.empty()) {
        const int parameter = FindParameter(desc.speedParameter);
        if (parameter < 0 || parameters[static_cast<std::size_t>(parameter)].type != EnAnimatorParameterType::FLOAT)
            Complain("speed parameter is not a float parameter:", desc.speedParameter);
        else
            state.speedParameter = parameter;
    }
    // The name is moved only now because the hash and the messages above still read it.
    state.name = std::move(desc.name);
    state.clip = std::move(desc.clip);
    state.speed = desc.speed;
    states.push_back(std::move(state));
    // Only the first state finds -1 here, so later additions leave the default alone, including
    // one chosen with SetDefaultState.
    if (defaultState < 0) defaultState = static_cast<int>(states.size()) - 1;
    return static_cast<int>(states.size()) - 1;
}

void AnimatorController::SetDefaultState(int state) {
    if (CheckState(state, "the default state")) defaultState = state;
}

// With three states, 0 to 2 pass, while -1 and 3 log a line naming `what` and the number.
bool AnimatorController::CheckState(int state, const char* what) const {
    if (state >= 0 && static_cast<std::size_t>(state) < states.size()) return true;
    Complain(std::string(what) + " names no state:", std::to_string(state));
    return false;
}

int AnimatorController::AddTransition(TransitionDesc desc) {
    // kAnyState is itself -1, which CheckState would refuse, so it has to be let through first.
    if (desc.from != kAnyState && !CheckState(desc.from, "a transition's source")) return -1;
    if (!CheckState(desc.to, "a transition's target")) return -1;
    AnimatorTransition transition;
    // Conditions collect in the local transition, so a bad one returns before the controller has
    // changed at all; no half-built transition is left behind.
    for (const AnimatorCondition& condition : desc.conditions) {
        const int parameter = FindParameter(condition.parameter);
        if (parameter < 0) {
            Complain("a transition tests an unknown parameter:", condition.parameter);
            return -1;
        }
        if (!ModeFits(condition.mode, parameters[static_cast<std::size_t>(parameter)].type)) {
            Complain("a transition's test does not fit the parameter's type:", condition.parameter);
            return -1;
        }
        transition.conditions.push_back({condition.mode, parameter, condition.threshold});
    }
    transition.from = desc.from;
    transition.to = desc.to;
    transition.exitTime = desc.exitTime;
    // A negative duration becomes 0, which means an immediate switch.
    transition.duration = desc.duration > 0.0f ? desc.duration : 0.0f;
    transition.canTransitionToSelf = desc.canTransitionToSelf;
    transitions.push_back(std::move(transition));
    const int index = static_cast<int>(transitions.size()) - 1;
    // The transition itself lives in one shared table, and its source keeps only the index. If the
    // third transition added leaves state 0, index 2 is appended to that state's list, which
    // preserves the order in which transitions are tested.
    if (desc.from == kAnyState)
        anyStateTransitions.push_back(index);
    else
        states[static_cast<std::size_t>(desc.from)].transitions.push_back(index);
    return index;
}

// A linear scan; the adds refuse a second entry with the same id, so at most one can match.
int AnimatorController::FindParameter(AnimHash id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(AnimHash nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
