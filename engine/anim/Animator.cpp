/*
 * Plays an animation state machine on a game object. Each Update advances the playing state, or
 * two of them during a cross-fade, writes the sampled pose, fires clip events and update hooks,
 * then looks for a transition. Callbacks may call back in to play a state, swap the controller or
 * disable the animator; those calls raise `epoch`, and an interrupted step compares it with a
 * saved copy and drops the rest of its work. Curves are matched to objects once, when a pose is
 * first needed, and kept in `targets` until `bound` is cleared.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {

// Float deltas summed frame by frame land a hair short of an authored time
// (ten steps of 0.7f fall short of 7); events and exit times allow for it.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

// Marks the span in which hooks and callbacks may run. What a controller swap
// retires inside it is freed only once the outermost span ends, because the
// hook that asked for the swap may still be running on it.
class Animator::DispatchScope {
public:
    explicit DispatchScope(Animator& owner) : animator(owner) { ++animator.dispatchDepth; }
    ~DispatchScope() {
        // A swap made inside nested callbacks leaves the depth above 0 here, so the old objects
        // outlive the calls still using them.
        if (--animator.dispatchDepth == 0) animator.retired.clear();
    }
    // A copy would lower `dispatchDepth` a second time and free retired objects too early.
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Animator& animator;
};

// Starts over on the new controller, with no exit hooks for the states being left. Passing the
// same pointer returns early, so playback and parameter values carry on; null leaves nothing to
// play. Parameters and behaviours are refilled before the default state is entered, since its
// hooks may use both.
void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    if (newController == controller) return;
    // Moving the outer vector leaves its elements where they are, so a `list` reference held
    // further up the call stack stays valid while the objects wait in `retired`.
    if (dispatchDepth > 0) retired.push_back(Retired{std::move(controller), std::move(behaviours)});
    DispatchScope scope(*this);
    ++epoch;
    controller = std::move(newController);
    behaviours.clear();
    parameters.clear();
    bound = false;
    ResetPlayback();
    if (!controller) return;
    for (const AnimatorParameter& parameter : controller->Parameters())
        parameters.push_back(ParameterValue{parameter.defaultFloat, parameter.defaultInt});
    behaviours.resize(controller->States().size());
    for (std::size_t s = 0; s < behaviours.size(); ++s)
        for (const StateBehaviourFactory& factory : controller->States()[s].behaviours)
            behaviours[s].push_back(BehaviourSlot{factory.make(), factory.wantsUpdate});
    if (playing) EnterDefaultState();
}

// Restarts from the default state and has curve paths looked up again for the next pose. Triggers
// are cleared so that one set earlier can't start a transition now; other parameters keep their
// values.
void Animator::OnEnable() {
    DispatchScope scope(*this);
    playing = true;
    ++epoch;
    ResetPlayback();
    bound = false;
    if (!controller) return;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (controller->Parameters()[i].type == EnAnimatorParameterType::TRIGGER) parameters[i].i = 0;
    EnterDefaultState();
}

// Playback is left as it stands, but raising `epoch` stops a Step whose own callback disabled the
// animator. PlayState then does nothing until OnEnable.
void Animator::OnDisable() {
    playing = false;
    ++epoch;
}

void Animator::Update() {
    const Time& time = GetScene().GetTime();
    const float delta = updateMode == EnAnimatorUpdateMode::UNSCALED_TIME ? time.unscaledDeltaTime : time.deltaTime;
    // A negative speed counts as 0, because the event windows only cover time moving forward.
    Step(delta * std::max(speed, 0.0f));
}

// ---- parameters ----

void Animator::Complain(std::string_view what, std::string_view name, AnimHash id) const {
    std::string line = "Animator on '" + GetGameObject().Name() + "': ";
    line += what;
    line += " '";
    line += name.empty() ? "#" + std::to_string(id) : std::string(name);
    line += "'";
    Log::Debug(line);
}

// Returns -1 after logging the reason, so writers skip the store and readers fall back to 0. A
// valid index fits both `parameters` and the controller's list, because SetController fills one
// from the other in order.
int Animator::ParameterIndex(AnimHash id, std::string_view name, EnAnimatorParameterType type) const {
    if (!controller) {
        Complain("no controller for parameter", name, id);
        return -1;
    }
    const int index = controller->FindParameter(id);
    if (index < 0) {
        Complain("no parameter", name, id);
        return -1;
    }
    if (controller->Parameters()[static_cast<std::size_t>(index)].type != type) {
        Complain("wrong type for parameter", name, id);
        return -1;
    }
    return index;
}

void Animator::WriteTrigger(AnimHash id, std::string_view name, bool value) {
    const int index = ParameterIndex(id, name, EnAnimatorParameterType::TRIGGER);
    if (index >= 0) parameters[static_cast<std::size_t>(index)].i = value ? 1 : 0;
}

void Animator::WriteFloat(AnimHash id, std::string_view name, float value) {
    const int index = ParameterIndex(id, name, EnAnimatorParameterType::FLOAT);
    if (index >= 0) parameters[static_cast<std::size_t>(index)].f = value;
}

float Animator::ReadFloat(AnimHash id, std::string_view name) const {
    const int index = ParameterIndex(id, name, EnAnimatorParameterType::FLOAT);
    return index >= 0 ? parameters[static_cast<std::size_t>(index)].f : 0.0f;
}

// The caller names the type to check; types other than FLOAT share the int slot `i`, which is
// where Holds looks for them.
void Animator::WriteInt(AnimHash id, std::string_view name, EnAnimatorParameterType type, int value) {
    const int index = ParameterIndex(id, name, type);
    if (index >= 0) parameters[static_cast<std::size_t>(index)].i = value;
}

int Animator::ReadInt(AnimHash id, std::string_view name, EnAnimatorParameterType type) const {
    const int index = ParameterIndex(id, name, type);
    return index >= 0 ? parameters[static_cast<std::size_t>(index)].i : 0;
}

// ---- events ----

EventToken Animator::BindEvent(std::string_view eventName, std::function<void()> callback) {
    if (!callback) return 0;
    const AnimHash id = StringToHash(eventName);
    std::size_t named = 0;
    while (named < namedEvents.size() && namedEvents[named].id != id) ++named;
    if (named == namedEvents.size()) namedEvents.emplace_back().id = id;
    const EventToken inner = namedEvents[named].callbacks.Add(std::move(callback));
    // The caller's token is counted across all names, while `inner` belongs to one name's callback
    // list. The binding ties the two, so UnbindEvent needs only the token. It stores the name's
    // index, which stays right because UnbindEvent leaves the name's entry in place even when its
    // last callback goes.
    eventBindings.push_back(EventBinding{++lastEventToken, named, inner});
    return lastEventToken;
}

void Animator::UnbindEvent(EventToken eventToken) {
    for (std::size_t i = 0; i < eventBindings.size(); ++i) {
        if (eventBindings[i].token != eventToken) continue;
        namedEvents[eventBindings[i].namedEvent].callbacks.Remove(eventBindings[i].inner);
        eventBindings.erase(eventBindings.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Callbacks bound to the name run first, then the general listeners, which hear the event even if
// a named callback has just changed the state. BindEvent keeps one entry per id, so the search can
// stop at the first match.
void Animator::Dispatch(const AnimationEvent& event) {
    for (std::size_t i = 0; i < namedEvents.size(); ++i) {
        if (namedEvents[i].id != event.id) continue;
        namedEvents[i].callbacks.Invoke();
        break;
    }
    onAnimationEvent.Invoke(event);
}

// ---- the state machine ----

void Animator::PlayState(AnimHash stateHash, std::string_view name, float normalizedTime) {
    if (!controller || !playing) return;
    const int state = controller->FindState(stateHash);
    if (state < 0) {
        Complain("no state", name, stateHash);
        return;
    }
    DispatchScope scope(*this);
    // Makes a Step or hook loop further up the stack stop once this call returns. `mine` holds the
    // raised value, so the checks below catch only a further change made by an exit or enter hook.
    const std::uint32_t mine = ++epoch;
    const bool wasBlending = blending;
    blending = false;
    ExitState(current);
    if (epoch != mine) return;
    if (wasBlending) {
        ExitState(next);
        if (epoch != mine) return;
    }
    next = Playback{};
    // In seconds: 0.5 into a 3-second state starts at 1.5. Values above 1 are kept, and sampling
    // wraps or holds them. Events before the start don't fire, because the first window opens
    // here.
    const double start = static_cast<double>(std::max(normalizedTime, 0.0f)) *
                         controller->States()[static_cast<std::size_t>(state)].Length();
    EnterState(current, state, start);
    if (epoch != mine) return;
    ApplyPose();
}

void Animator::Step(float deltaTime) {
    if (!controller || current.state < 0) return;
    assert(behaviours.size() == controller->States().size() && parameters.size() == controller->Parameters().size() &&
           "finish building a controller before giving it to an animator");
    DispatchScope scope(*this);
    const std::uint32_t mine = epoch;
    // Both times move before the pose or any callback, so hooks on either state see the same
    // frame. The passes keep each state's time window for the events reported further down.
    const Pass currentPass = AdvanceTime(current, deltaTime);
    Pass nextPass;
    if (blending) {
        nextPass = AdvanceTime(next, deltaTime);
        blendElapsed += deltaTime;
    }
    // The pose goes out before anyone hears of this frame, so that an event at
    // a clip's end, or the exit it leads to, finds the clip's final pose in place.
    if (!ApplyPose()) return;
    if (!Report(current, currentPass)) return;
    if (blending && !Report(next, nextPass)) return;
    // ApplyPose has already used full weight in this step, so ending the fade needs no second
    // write.
    if (blending && blendElapsed >= blendDuration) {
        FinishCrossFade();
        if (epoch != mine) return;
    }
    // Transitions wait for a fade to end, even those from any state, and don't consume triggers
    // meanwhile. If the fade ended in this very step, the search below already runs for the new
    // state.
    if (blending) return;
    const int transition = FindTransition();
    if (transition < 0) return;
    TakeTransition(transition);
    if (epoch != mine) return;
    // Without this, the frame would still show the old state's pose after an instant switch.
    ApplyPose();
}

// The clamp comes after the multiplication, so speed 2 with a parameter of -0.5 gives 0 and not
// reverse play. A negative `speedParameter` means the state uses none.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller->States()[static_cast<std::size_t>(state)];
    float value = s.speed;
    if (s.speedParameter >= 0) value *= parameters[static_cast<std::size_t>(s.speedParameter)].f;
    return std::max(value, 0.0f);
}

// Time isn't wrapped at the clip's end, which lets FireEvents tell loops apart and exit times
// reach past one loop. `fresh` is passed on and then cleared, so an event exactly at the starting
// time fires on the first step and isn't repeated by the next.
Animator::Pass Animator::AdvanceTime(Playback& playback, float deltaTime) {
    Pass pass{playback.state, playback.time, playback.time, playback.fresh};
    playback.time += static_cast<double>(deltaTime) * StateSpeed(playback.state);
    playback.fresh = false;
    pass.to = playback.time;
    return pass;
}

// Events go out before update hooks. Once a callback changes `epoch`, `list` and `playback` may
// belong to a state that is no longer playing, so the function returns false without touching them
// again.
bool Animator::Report(const Playback& playback, const Pass& pass) {
    const std::uint32_t mine = epoch;
    if (!FireEvents(pass)) return false;
    const auto& list = behaviours[static_cast<std::size_t>(pass.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].wantsUpdate) continue;
        list[i].behaviour->OnStateUpdate(*this, Info(playback));
        if (epoch != mine) return false;
    }
    return true;
}

bool Animator::FireEvents(const Pass& pass) {
    const AnimationClip* clip = controller->States()[static_cast<std::size_t>(pass.state)].clip.get();
    if (!clip || clip->Events().empty()) return true;
    const std::vector<AnimationEvent>& events = clip->Events();
    const std::uint32_t mine = epoch;
    // The window is (from, to], or [from, to] on a state's first step; both ends
    // move by the same epsilon so consecutive windows still meet exactly.
    const double low = pass.includeFrom ? pass.from - kTimeEpsilon : pass.from + kTimeEpsilon;
    const double high = pass.to + kTimeEpsilon;
    auto due = [&](double t) { return (pass.includeFrom ? t >= low : t > low) && t <= high; };
    const double length = clip->Length();
    // Time keeps growing after a clip played once has ended, so later windows lie past its events
    // and don't repeat them. A looping clip of zero length also goes this way, since the code
    // below divides by the length.
    if (!clip->Loop() || length <= 0.0) {
        for (const AnimationEvent& event : events) {
            if (!due(event.time)) continue;
            Dispatch(event);
            if (epoch != mine) return false;
        }
        return true;
    }
    // An occurrence k × length + time lies in pass k; passes before the one the
    // window starts in end at or before it.
    const double firstPass = std::max(0.0, std::floor(low / length));
    const double lastPass = std::floor(high / length);
    // With a 2-second loop, a step from 1.9 to 2.6 visits passes 0 and 1: an event at 0.5 is not
    // due in pass 0 and fires in pass 1, at 2.5. A step spanning several loops fires it once for
    // each. An event at 2 and one at 0 fall on the same instant, and the one ending the earlier
    // pass goes first.
    for (double loop = firstPass; loop <= lastPass; loop += 1.0) {
        for (const AnimationEvent& event : events) {
            if (!due(loop * length + event.time)) continue;
            Dispatch(event);
            if (epoch != mine) return false;
        }
    }
    return true;
}

// With neither exit time nor conditions, this is true at once. Exit time counts state lengths on
// unwrapped time: 1.5 on a 2-second state means 3 seconds in, and it stays reached from then on.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.exitTime) {
        const double length = controller->States()[static_cast<std::size_t>(current.state)].Length();
        if (current.time + kTimeEpsilon < static_cast<double>(*transition.exitTime) * length) return false;
    }
    for (const AnimatorTransition::Condition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameter);
        const ParameterValue& value = parameters[index];
        const float number = controller->Parameters()[index].type == EnAnimatorParameterType::FLOAT
                                 ? value.f
                                 : static_cast<float>(value.i);
        bool holds = false;
        // IF and IF_NOT read the int slot, where a set trigger is 1. The other modes compare
        // `number`, so an int parameter is turned into a float first.
        switch (condition.mode) {
            case EnAnimatorConditionMode::IF:
                holds = value.i != 0;
                break;
            case EnAnimatorConditionMode::IF_NOT:
                holds = value.i == 0;
                break;
            case EnAnimatorConditionMode::GREATER:
                holds = number > condition.threshold;
                break;
            case EnAnimatorConditionMode::LESS:
                holds = number < condition.threshold;
                break;
            case EnAnimatorConditionMode::EQUALS:
                holds = number == condition.threshold;
                break;
            case EnAnimatorConditionMode::NOT_EQUAL:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Transitions from any state come before the state's own, and within each list the first that
// holds wins, so list order is priority. Nothing is changed here; triggers are used up only in
// TakeTransition.
int Animator::FindTransition() const {
    const std::vector<AnimatorTransition>& all = controller->Transitions();
    for (const int index : controller->AnyStateTransitions()) {
        const AnimatorTransition& transition = all[static_cast<std::size_t>(index)];
        // Otherwise a condition that stays true would enter its own target again and again.
        if (transition.to == current.state && !transition.canTransitionToSelf) continue;
        if (Holds(transition)) return index;
    }
    for (const int index : controller->States()[static_cast<std::size_t>(current.state)].transitions)
        if (Holds(all[static_cast<std::size_t>(index)])) return index;
    return -1;
}

void Animator::TakeTransition(int index) {
    const AnimatorTransition& transition = controller->Transitions()[static_cast<std::size_t>(index)];
    for (const AnimatorTransition::Condition& condition : transition.conditions) {
        const auto parameter = static_cast<std::size_t>(condition.parameter);
        // Only the taken transition's triggers are used up. This happens before any hook runs, so
        // a trigger set again by an exit or enter hook survives for the next search.
        if (controller->Parameters()[parameter].type == EnAnimatorParameterType::TRIGGER) parameters[parameter].i = 0;
    }
    const int target = transition.to;
    if (transition.duration <= 0.0f) {
        const std::uint32_t mine = epoch;
        ExitState(current);
        if (epoch != mine) return;
        EnterState(current, target, 0.0);
        return;
    }
    // The standing values must be recorded before the fade writes anything. Entering comes last,
    // so its hooks find the fade fully set up and nothing after them needs an `epoch` check.
    StartCrossFadePose();
    blending = true;
    blendElapsed = 0.0f;
    blendDuration = transition.duration;
    EnterState(next, target, 0.0);
}

void Animator::FinishCrossFade() {
    const std::uint32_t mine = epoch;
    ExitState(current);
    if (epoch != mine) return;
    // Copying the whole playback keeps its time and `entered` flag, so the new state runs on from
    // where the fade brought it, with no second enter call.
    current = next;
    next = Playback{};
    blending = false;
}

void Animator::EnterDefaultState() {
    if (controller->DefaultState() >= 0) EnterState(current, controller->DefaultState(), 0.0);
}

void Animator::EnterState(Playback& playback, int state, double time) {
    // Set before the hooks run, so that a PlayState from one of them finds this state entered and
    // sends its exit.
    playback = Playback{state, time, true, true};
    const auto& list = behaviours[static_cast<std::size_t>(state)];
    if (list.empty()) return;
    const std::uint32_t mine = epoch;
    const AnimatorStateInfo info = Info(playback);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].behaviour->OnStateEnter(*this, info);
        if (epoch != mine) return;
    }
}

void Animator::ExitState(Playback& playback) {
    if (!playback.entered) return;
    // Cleared before the hooks run, so a PlayState made inside one doesn't send the same exit
    // twice. `info` is copied below for a similar reason: a hook may overwrite `playback` while
    // the loop goes on.
    playback.entered = false;
    const auto& list = behaviours[static_cast<std::size_t>(playback.state)];
    if (list.empty()) return;
    const AnimatorStateInfo info = Info(playback);
    // The exit has happened: every behaviour hears it, even after one of them
    // has sent the animator elsewhere.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].behaviour->OnStateExit(*this, info);
}

void Animator::ResetPlayback() {
    current = Playback{};
    next = Playback{};
    blending = false;
    blendElapsed = 0.0f;
    blendDuration = 0.0f;
}

AnimatorStateInfo Animator::Info(const Playback& playback) const {
    AnimatorStateInfo info;
    if (!controller || playback.state < 0) return info;
    const AnimatorState& state = controller->States()[static_cast<std::size_t>(playback.state)];
    info.index = playback.state;
    info.name = state.name;
    info.nameHash = state.nameHash;
    info.length = state.Length();
    // Not wrapped: 5 seconds into a 2-second state gives 2.5, so for a loop the whole part counts
    // finished rounds.
    info.normalizedTime = static_cast<float>(playback.time / static_cast<double>(info.length));
    info.speed = StateSpeed(playback.state) * std::max(speed, 0.0f);
    info.loop = state.clip && state.clip->Loop();
    return info;
}

// ---- the pose ----

Transform* Animator::Resolve(std::string_view path) const {
    Transform* at = &GetTransform();
    // Walks down one name at a time: "Spoon/Tip" finds Spoon, then Tip from there. Empty parts are
    // skipped, so "" yields the animator's own transform.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!part.empty()) {
            at = at->Find(part);
            if (!at) return nullptr;
        }
        if (slash == std::string_view::npos) return at;
        start = slash + 1;
    }
}

// States keying the same value on the same object share one entry, which is how a fade finds both
// samples side by side. The transform kinds pass 0 as `propertyId`.
int Animator::TargetFor(Transform& transform, TargetKind kind, AnimHash propertyId) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        if (target.transform.Get() == &transform && target.kind == kind && target.propertyId == propertyId)
            return static_cast<int>(i);
    }
    Target target;
    target.transform = Ref<Transform>(transform);
    target.kind = kind;
    target.propertyId = propertyId;
    targets.push_back(std::move(target));
    return static_cast<int>(targets.size()) - 1;
}

// Covers all states up front, so playing or fading adds no targets and indices stay put. Clearing
// `targets` also forgets the values last written.
void Animator::Bind() {
    bound = true;
    targets.clear();
    bindings.assign(controller->States().size(), StateBinding{});
    for (std::size_t s = 0; s < bindings.size(); ++s) {
        const AnimationClip* clip = controller->States()[s].clip.get();
        if (!clip) continue;
        StateBinding& binding = bindings[s];
        for (const TransformCurve& curve : clip->TransformCurves()) {
            Transform* transform = Resolve(curve.path);
            if (!transform) Complain("no object at curve path", curve.path, 0);
            TargetKind kind = TargetKind::POSITION;
            switch (curve.property) {
                case EnTransformProperty::POSITION:
                    kind = TargetKind::POSITION;
                    break;
                case EnTransformProperty::EULER_ROTATION:
                    kind = TargetKind::EULER_ROTATION;
                    break;
                case EnTransformProperty::SCALE:
                    kind = TargetKind::SCALE;
                    break;
            }
            // The lists run parallel to the clip's curves, so an unresolved path still takes a
            // place as -1; skipping it would pair later curves with the wrong targets.
            binding.transformTargets.push_back(transform ? TargetFor(*transform, kind, 0) : -1);
        }
        for (const PropertyCurve& curve : clip->PropertyCurves()) {
            Transform* transform = Resolve(curve.path);
            if (!transform) Complain("no object at curve path", curve.path, 0);
            binding.propertyTargets.push_back(transform ? TargetFor(*transform, TargetKind::PROPERTY, curve.propertyId)
                                                        : -1);
        }
    }
}

// At 5.5 seconds, a 2-second loop is read at 1.5 and a clip played once at 2. A zero length
// returns early, before it could become fmod's divisor.
float Animator::SampleTime(const Playback& playback) const {
    const AnimationClip* clip = controller->States()[static_cast<std::size_t>(playback.state)].clip.get();
    if (!clip || clip->Length() <= 0.0f) return 0.0f;
    const double length = clip->Length();
    return static_cast<float>(clip->Loop() ? std::fmod(playback.time, length) : std::min(playback.time, length));
}

// Returns false only when a property setter changed `epoch`, and the caller must then stop. A
// float property travels in `x`. The value is remembered even if the transform is gone.
bool Animator::Write(Target& target, const glm::vec3& value, const PropertyCurve* via) {
    target.last = value;
    target.written = true;
    Transform* transform = target.transform.Get();
    if (!transform) return true;
    switch (target.kind) {
        case TargetKind::POSITION:
            transform->SetLocalPosition(value);
            break;
        case TargetKind::EULER_ROTATION:
            transform->SetLocalEulerAngles(value);
            break;
        case TargetKind::SCALE:
            transform->SetLocalScale(value);
            break;
        case TargetKind::PROPERTY:
            if (via && via->setter) {
                const std::uint32_t mine = epoch;
                via->setter(transform->GetGameObject(), value.x);
                return epoch == mine;
            }
            break;
    }
    return true;
}

// Records where each target stands, for values that only the incoming state keys. What the
// animator last wrote is preferred to what the transform holds now.
void Animator::StartCrossFadePose() {
    if (!bound) Bind();
    for (Target& target : targets) {
        target.hasFrom = true;
        const Transform* transform = target.transform.Get();
        if (target.written)
            target.from = target.last;
        else if (transform && target.kind == TargetKind::POSITION)
            target.from = transform->LocalPosition();
        else if (transform && target.kind == TargetKind::EULER_ROTATION)
            target.from = transform->LocalEulerAngles();
        else if (transform && target.kind == TargetKind::SCALE)
            target.from = transform->LocalScale();
        else
            target.hasFrom = false;  // a property nobody has written yet cannot be read back
    }
}

// A single state is written straight out. In a fade, both states are gathered first and each
// target is written once, so setters receive only the mixed value. False means a setter changed
// `epoch` and the rest of the pose was dropped.
bool Animator::ApplyPose() {
    if (!controller || current.state < 0) return true;
    if (!bound) Bind();

    // Samples one playing state into the targets' scratch (slot 1 or 2), or, with
    // slot 0, writes it straight out.
    auto sample = [this](const Playback& playback, std::uint8_t slot) {
        const auto state = static_cast<std::size_t>(playback.state);
        const AnimationClip* clip = controller->States()[state].clip.get();
        if (!clip) return true;
        const float t = SampleTime(playback);
        const StateBinding& binding = bindings[state];
        const auto& transformCurves = clip->TransformCurves();
        for (std::size_t i = 0; i < transformCurves.size(); ++i) {
            const int index = binding.transformTargets[i];
            if (index < 0) continue;
            Target& target = targets[static_cast<std::size_t>(index)];
            const glm::vec3 value = transformCurves[i].curve.Evaluate(t);
            if (slot == 0) {
                // The result can be ignored, because transform targets run no setter.
                Write(target, value, nullptr);
                continue;
            }
            (slot == 1 ? target.a : target.b) = value;
            // The slots are bits: 3 means both states key this target.
            target.has |= slot;
        }
        const auto& propertyCurves = clip->PropertyCurves();
        for (std::size_t i = 0; i < propertyCurves.size(); ++i) {
            const int index = binding.propertyTargets[i];
            if (index < 0) continue;
            Target& target = targets[static_cast<std::size_t>(index)];
            const glm::vec3 value(propertyCurves[i].curve.Evaluate(t), 0.0f, 0.0f);
            if (slot == 0) {
                if (!Write(target, value, &propertyCurves[i])) return false;
                continue;
            }
            (slot == 1 ? target.a : target.b) = value;
            target.has |= slot;
            // The incoming state is sampled last, so its setter does the write when both states
            // key the property.
            target.via = &propertyCurves[i];
        }
        return true;
    };

    if (!blending) return sample(current, 0);
    for (Target& target : targets) {
        target.has = 0;
        target.via = nullptr;
    }
    sample(current, 1);
    sample(next, 2);
    // TakeTransition fades only for a positive duration, so this never divides by zero. At 0.1 of
    // 0.4 seconds the weight is 0.25, and a value going from 0 to 10 is written as 2.5.
    const float weight = std::min(blendElapsed / blendDuration, 1.0f);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Target& target = targets[i];
        if (target.has == 0) continue;
        // A value only the new state keys fades in from where it stood; one only
        // the old state keys stays with the old state.
        const glm::vec3 from = (target.has & 1) ? target.a : (target.hasFrom ? target.from : target.b);
        // When only the new state keys a value and no start was recorded, `from` is already `b`,
        // so the new value shows at once.
        const glm::vec3 to = (target.has & 2) ? target.b : from;
        if (!Write(target, from + (to - from) * weight, target.via)) return false;
    }
    return true;
}

}  // namespace Engine
