/*
 * Advances a scene's tweens, writes their values to their targets and recycles their slots. Step
 * walks the slots and moves each top-level tween on by game or real time, handling plain moves
 * itself and passing the rest to StepOne; sequences in turn place their children by time with
 * RunSequenceTo and GotoChild. Values follow one path: Capture reads the start, EaseAt shapes the
 * progress, Apply writes the result. Callbacks may end or create tweens in the middle of this, so
 * the code asks Live again before going on, and Retire only marks a slot DEAD. FlushDead frees it
 * when no step or callback is running.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

using detail::SlotState;
using detail::TweenId;
using detail::TweenKind;
namespace Flag = detail::SlotFlag;
using detail::kEndEpsilon;

namespace {

static_assert(sizeof(detail::TweenHot) == 64, "one cache line per running tween");

// Managers by slot, so that a handle finds its manager, or learns that it is
// gone, without holding a pointer to it. Never freed: handles may outlive
// every scene, static ones included.
struct RegistryEntry {
    TweenManager* manager = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<RegistryEntry> entries;
    std::vector<std::uint32_t> freeSlots;
};
Registry& Managers() {
    static Registry* registry = new Registry();
    return *registry;
}

glm::vec4 ToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm::quat's constructor takes w first, while the vector keeps it last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Exact at both ends, unlike a + (b - a) * t.
template <class V>
V Mix(const V& a, const V& b, float t) {
    return a * (1.0f - t) + b * t;
}

// Unchecked cast: valid only for kinds whose target is a Transform. A COLOR tween's target goes to
// its reader and writer as a plain Object.
Transform& AsTransform(Object* target) { return *static_cast<Transform*>(target); }

// A root's world pose is its local pose; skipping the matrix maths keeps moves cheap.
void SetWorldPosition(Transform& t, const glm::vec3& p) {
    if (t.Parent())
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}
void SetWorldRotation(Transform& t, const glm::quat& q) {
    if (t.Parent())
        t.SetRotation(q);
    else
        t.SetLocalRotation(q);
}

// Targets live wherever their objects were allocated; asking for them a few
// tweens ahead hides most of the wait. A transform's position and its parent
// pointer may sit on different cache lines.
constexpr std::uint32_t kPrefetchAhead = 8;
inline void PrefetchAddress(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
inline void PrefetchTarget(const detail::TweenHot& ahead) {
    // Tweens without a target, such as a sequence made without an owner, have nothing to fetch.
    // The target may already be destroyed, but a prefetch is only a hint and does not fault on a
    // stale address.
    if (!ahead.target) return;
    const char* target = reinterpret_cast<const char*>(ahead.target);
    PrefetchAddress(target);
    PrefetchAddress(target + 64);
    PrefetchAddress(ahead.token);
}

#if defined(__GNUC__) || defined(__clang__)
#define FW_TWEEN_NOINLINE __attribute__((noinline))
#else
#define FW_TWEEN_NOINLINE
#endif

bool Live(const detail::TweenHot& h) {
    return h.state == SlotState::PENDING || h.state == SlotState::RUNNING || h.state == SlotState::NESTED;
}

}  // namespace

TweenManager::TweenManager(Scene& owner) : scene(owner) {
    Registry& registry = Managers();
    if (!registry.freeSlots.empty()) {
        registrySlot = registry.freeSlots.back();
        registry.freeSlots.pop_back();
    } else {
        registrySlot = static_cast<std::uint32_t>(registry.entries.size());
        registry.entries.emplace_back();
    }
    registry.entries[registrySlot].manager = this;
    registryGeneration = registry.entries[registrySlot].generation;
}

TweenManager::~TweenManager() {
    Registry& registry = Managers();
    RegistryEntry& entry = registry.entries[registrySlot];
    entry.manager = nullptr;
    // Handles made by this manager carry the old generation, so Find rejects them even after a new
    // manager takes the slot: an id with generation 1 no longer matches an entry at 2.
    ++entry.generation;
    registry.freeSlots.push_back(registrySlot);
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) ReleaseTarget(hot[slot]);
}

TweenManager* TweenManager::Find(const TweenId& id) {
    const Registry& registry = Managers();
    if (id.manager >= registry.entries.size()) return nullptr;
    const RegistryEntry& entry = registry.entries[id.manager];
    return entry.generation == id.managerGeneration ? entry.manager : nullptr;
}

TweenId TweenManager::IdOf(std::uint32_t slot) const {
    return TweenId{registrySlot, registryGeneration, slot, cold[slot].generation};
}

TweenManager::Hot* TweenManager::Resolve(const TweenId& id, std::uint32_t& slot) {
    if (id.slot >= slotCount || cold[id.slot].generation != id.generation) return nullptr;
    Hot& h = hot[id.slot];
    if (!Live(h)) return nullptr;
    slot = id.slot;
    return &h;
}

bool TweenManager::Alive(std::uint32_t slot, std::uint32_t generation) const {
    return cold[slot].generation == generation && Live(hot[slot]);
}

std::uint32_t TweenManager::Allocate(TweenKind kind, Object* target, float duration) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = slotCount;
        hot.EnsureCapacity(slot + 1);
        cold.EnsureCapacity(slot + 1);
        extras.EnsureCapacity(slot + 1);
        ++slotCount;
        // Kills must not allocate: room for every slot on both lists.
        if (freeSlots.capacity() < hot.Capacity()) freeSlots.reserve(hot.Capacity());
        if (dead.capacity() < hot.Capacity()) dead.reserve(hot.Capacity());
    }
    Hot& h = hot[slot];
    Cold& c = cold[slot];
    // The generation outlives the reset; starting it again at its default could make old handles
    // match the new tween.
    const std::uint32_t generation = c.generation;
    h = Hot{};
    c = Cold{};
    c.generation = generation;
    h.kind = kind;
    h.state = SlotState::PENDING;
    h.duration = duration > 0.0f ? duration : 0.0f;
    if (target) {
        h.target = target;
        h.token = target->Token();
        // The token outlives its object while a tween watches it, which lets later steps read
        // `alive` after the target is gone.
        ++h.token->watchers;
    }
    c.createdFrame = scene.GetTime().frameCount;
    ++liveCount;
    return slot;
}

void TweenManager::ReleaseTarget(Hot& h) {
    if (h.token) {
        // The last watcher deletes the token only once the object is gone; a live object's token
        // stays. Clearing both pointers makes a second call harmless, as when the destructor meets
        // a slot already retired.
        if (--h.token->watchers == 0 && !h.token->alive) delete h.token;
        h.token = nullptr;
    }
    h.target = nullptr;
}

TweenManager::Made TweenManager::Make(TweenKind kind, Object* target, float duration) {
    const std::uint32_t slot = Allocate(kind, target, duration);
    return Made{Tween(IdOf(slot)), hot[slot], cold[slot], extras[slot]};
}

Sequence TweenManager::NewSequence(Object* owner) {
    const std::uint32_t slot = Allocate(TweenKind::SEQUENCE, owner, 0.0f);
    hot[slot].ease = Ease::LINEAR;
    return Sequence(IdOf(slot));
}

// ---- stepping ----

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    const long long frame = scene.GetTime().frameCount;
    const double gameStep = deltaTime;
    const double realStep = unscaledDeltaTime;
    // A started move with no callback, pause or yoyo leg in the middle of its
    // loop is by far the most common step; it is done here, the rest in StepOne.
    constexpr std::uint8_t kFastMask = Flag::STARTED | Flag::PAUSED | Flag::HAS_UPDATE | Flag::REVERSED;
    // Holds back FlushDead, so the slot of a tween that ends during the walk can't be reused
    // before the walk is over.
    ++stepping;
    // Tweens made by callbacks during this walk are PENDING with this frame's
    // number, so they wait for the next one wherever their slot is.
    const std::uint32_t count = slotCount;
    constexpr std::uint32_t kBlock = static_cast<std::uint32_t>(detail::StableArray<Hot>::kBlockSize);
    for (std::uint32_t base = 0; base < count; base += kBlock) {
        Hot* block = hot.Block(base / kBlock);
        const std::uint32_t n = std::min(kBlock, count - base);
        for (std::uint32_t j = 0; j < n; ++j) {
            if (j + kPrefetchAhead < n) PrefetchTarget(block[j + kPrefetchAhead]);
            Hot& h = block[j];
            if (h.state != SlotState::RUNNING) {
                // A tween made in frame 10 takes its first step in frame 11. NESTED slots are
                // passed over too, since their sequence moves them.
                if (h.state != SlotState::PENDING || cold[base + j].createdFrame >= frame) continue;
                h.state = SlotState::RUNNING;
            }
            const double step = (h.flags & Flag::REALTIME) ? realStep : gameStep;
            if (h.kind == TweenKind::POSITION && (h.flags & kFastMask) == Flag::STARTED && !IsFlash(h.ease) &&
                h.token->alive) {
                const double position = h.position + step;
                // The new position is stored only when it stays short of the loop's end. Otherwise
                // h.position is untouched and StepOne adds the same step itself, so the time isn't
                // counted twice.
                if (position < h.duration - kEndEpsilon) {
                    h.position = position;
                    const float eased = EaseValue(h.ease, static_cast<float>(position) / h.duration);
                    SetWorldPosition(AsTransform(h.target), Mix(glm::vec3(h.from), glm::vec3(h.to), eased));
                    continue;
                }
            }
            StepOne(base + j, step);
        }
    }
    --stepping;
    FlushDead();
}

FW_TWEEN_NOINLINE void TweenManager::StepOne(std::uint32_t slot, double step) {
    Hot& h = hot[slot];
    if (h.flags & Flag::PAUSED) return;
    if (h.token && !h.token->alive) {
        Retire(slot);
        return;
    }
    if (h.kind == TweenKind::SEQUENCE) {
        StepSequence(slot, step);
        return;
    }
    if (!(h.flags & Flag::STARTED)) {
        if (!PassDelay(slot, step)) return;
        Capture(slot);
    }
    Advance(slot, h, step);
}

inline float TweenManager::EaseAt(const Hot& h, std::uint32_t slot, float t) const {
    // Flipping the time before easing makes the backward leg mirror the forward one: OUT_QUAD at t
    // = 0.25 reversed gives the value at 0.75, which is 0.9375.
    if (h.flags & Flag::REVERSED) t = 1.0f - t;
    return IsFlash(h.ease) ? detail::FlashEase(h.ease, t, cold[slot].flashCount) : EaseValue(h.ease, t);
}

void TweenManager::Advance(std::uint32_t slot, Hot& h, double step) {
    const double position = h.position + step;
    // Ending a hair early keeps float deltas that add up just short of the duration from costing
    // another frame. With time moving forward, getting past this test also means the duration is
    // above zero, so the division below holds.
    if (position >= h.duration - kEndEpsilon) {
        WrapOrFinish(slot, position);
        return;
    }
    h.position = position;
    Apply(slot, EaseAt(h, slot, static_cast<float>(position) / h.duration));
    // Apply may have run a value callback that ended this tween, so Live is asked again before
    // on-update.
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(extras[slot].onUpdate);
}

bool TweenManager::PassDelay(std::uint32_t slot, double& step) {
    Cold& c = cold[slot];
    if (c.delay <= 0.0f) return true;
    c.delayElapsed += step;
    // With a delay of 0.5 and 0.48 already waited, a step of 0.05 makes 0.53: the delay is over
    // and `step` becomes 0.03, the time the caller goes on to play.
    if (c.delayElapsed < c.delay - kEndEpsilon) return false;
    step = std::max(0.0, c.delayElapsed - c.delay);
    return true;
}

void TweenManager::Capture(std::uint32_t slot) {
    Hot& h = hot[slot];
    h.flags |= Flag::STARTED;
    switch (h.kind) {
        case TweenKind::POSITION:
            h.from = glm::vec4(AsTransform(h.target).Position(), 0.0f);
            break;
        case TweenKind::LOCAL_POSITION:
            h.from = glm::vec4(AsTransform(h.target).LocalPosition(), 0.0f);
            break;
        case TweenKind::POSITION_Y:
            h.from.y = AsTransform(h.target).Position().y;
            break;
        case TweenKind::ROTATION:
        case TweenKind::LOCAL_ROTATION: {
            Transform& t = AsTransform(h.target);
            const glm::quat start = h.kind == TweenKind::ROTATION ? t.Rotation() : t.LocalRotation();
            // The turn from start to end as an axis and angle, the short way round.
            glm::quat turn = ToQuat(cold[slot].end) * glm::conjugate(start);
            // A quaternion and its negative are the same orientation, but a negative w stands for
            // a turn past 180 degrees. A 270 degree turn has w = -0.707; negated, it becomes 90
            // degrees about the opposite axis.
            if (turn.w < 0.0f) turn = -turn;
            const float w = std::min(1.0f, turn.w);
            const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
            // Start and end are almost the same here, so dividing by s would blow up; any axis
            // serves with an angle of zero.
            const bool none = s < 1e-6f;
            h.from = ToVec4(start);
            // h.to now holds the axis in xyz and the angle in radians in w; the target orientation
            // itself stays in the cold record's `end`.
            h.to = none ? glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)
                        : glm::vec4(turn.x / s, turn.y / s, turn.z / s, 2.0f * std::acos(w));
            break;
        }
        case TweenKind::EULER:
            h.from = glm::vec4(AsTransform(h.target).EulerAngles(), 0.0f);
            break;
        case TweenKind::LOCAL_EULER:
            h.from = glm::vec4(AsTransform(h.target).LocalEulerAngles(), 0.0f);
            break;
        case TweenKind::LOCAL_SCALE:
            h.from = glm::vec4(AsTransform(h.target).LocalScale(), 0.0f);
            break;
        case TweenKind::SHAKE_ROTATION:
            h.from = ToVec4(AsTransform(h.target).LocalRotation());
            break;
        case TweenKind::COLOR:
            h.from = extras[slot].readColor(*h.target);
            break;
        case TweenKind::NUMBER:
        case TweenKind::SEQUENCE:
            break;
    }
}

void TweenManager::Apply(std::uint32_t slot, float eased) {
    Hot& h = hot[slot];
    switch (h.kind) {
        case TweenKind::POSITION:
            SetWorldPosition(AsTransform(h.target), Mix(glm::vec3(h.from), glm::vec3(h.to), eased));
            break;
        case TweenKind::LOCAL_POSITION:
            AsTransform(h.target).SetLocalPosition(Mix(glm::vec3(h.from), glm::vec3(h.to), eased));
            break;
        case TweenKind::POSITION_Y: {
            Transform& t = AsTransform(h.target);
            // x and z are read afresh at each step, so other movement along those axes is kept.
            glm::vec3 p = t.Position();
            p.y = Mix(h.from.y, h.to.y, eased);
            SetWorldPosition(t, p);
            break;
        }
        case TweenKind::ROTATION:
            ApplyRotation(h, slot, eased, true);
            break;
        case TweenKind::LOCAL_ROTATION:
            ApplyRotation(h, slot, eased, false);
            break;
        case TweenKind::EULER:
            SetWorldRotation(AsTransform(h.target),
                             Transform::FromEuler(Mix(glm::vec3(h.from), glm::vec3(h.to), eased)));
            break;
        case TweenKind::LOCAL_EULER:
            AsTransform(h.target).SetLocalEulerAngles(Mix(glm::vec3(h.from), glm::vec3(h.to), eased));
            break;
        case TweenKind::LOCAL_SCALE:
            AsTransform(h.target).SetLocalScale(Mix(glm::vec3(h.from), glm::vec3(h.to), eased));
            break;
        case TweenKind::SHAKE_ROTATION:
            ApplyShake(h, slot, eased);
            break;
        case TweenKind::COLOR:
            extras[slot].writeColor(*h.target, Mix(h.from, h.to, eased));
            break;
        case TweenKind::NUMBER:
            FireValue(slot, Mix(h.from.x, h.to.x, eased));
            break;
        case TweenKind::SEQUENCE:
            break;
    }
}

void TweenManager::ApplyRotation(Hot& h, std::uint32_t slot, float eased, bool world) {
    glm::quat q;
    // Both ends use the stored orientations, so no rounding from the trigonometry is left in the
    // final pose. In between, half of a 90 degree turn is a 45 degree rotation applied on top of
    // the start.
    if (eased == 1.0f)
        q = ToQuat(cold[slot].end);
    else if (eased == 0.0f)
        q = ToQuat(h.from);
    else
        q = glm::angleAxis(h.to.w * eased, glm::vec3(h.to)) * ToQuat(h.from);
    Transform& t = AsTransform(h.target);
    if (world)
        SetWorldRotation(t, q);
    else
        t.SetLocalRotation(q);
}

void TweenManager::ApplyShake(Hot& h, std::uint32_t slot, float eased) {
    const std::vector<glm::vec3>& offsets = extras[slot].shakeOffsets;
    const glm::quat start = ToQuat(h.from);
    Transform& t = AsTransform(h.target);
    // With no offsets this wraps round to a huge number, but the size test below returns before it
    // is used.
    const std::size_t swings = offsets.size() - 1;
    if (eased <= 0.0f || eased >= 1.0f || offsets.size() < 2) {
        t.SetLocalRotation(start);
        return;
    }
    const float x = eased * static_cast<float>(swings);
    // Five offsets make four swings; eased 0.6 gives x = 2.4, so k = 2 and the blend is 40% of the
    // way to offsets[3]. The cap keeps k + 1 inside the list.
    const std::size_t k = std::min(static_cast<std::size_t>(x), swings - 1);
    const glm::vec3 offset = Mix(offsets[k], offsets[k + 1], x - static_cast<float>(k));
    t.SetLocalRotation(start * Transform::FromEuler(offset));
}

// Not always 1: a reversed leg ends at time 0, and a flash ease with an even count also comes back
// to 0.
float TweenManager::EndEase(std::uint32_t slot) const { return EaseAt(hot[slot], slot, 1.0f); }

void TweenManager::WrapOrFinish(std::uint32_t slot, double position) {
    Hot& h = hot[slot];
    Cold& c = cold[slot];
    const double duration = h.duration;
    const bool yoyo = c.loopType == LoopType::YOYO;
    auto isLast = [&c] { return c.loops >= 0 && c.loopsDone + 1 >= c.loops; };
    if (isLast()) {
        Finish(slot);
        return;
    }
    if (duration <= kEndEpsilon) {
        // Loops of no length: one per step, or a loop for ever would never return.
        ++c.loopsDone;
        if (yoyo) h.flags ^= Flag::REVERSED;
        h.position = 0.0;
        Apply(slot, EndEase(slot));
        if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(extras[slot].onUpdate);
        return;
    }
    // The time past the end carries into the next loop(s).
    for (;;) {
        // With a duration of 1 and 5 loops, position 2.3 goes to 1.3 and then 0.3, with two loops
        // counted.
        position -= duration;
        ++c.loopsDone;
        if (yoyo) h.flags ^= Flag::REVERSED;
        if (position < duration - kEndEpsilon) break;
        if (c.loops < 0) {
            // An endless tween skips the remaining whole loops at once rather than one by one.
            // With duration 1 and position 5.5, the first pass leaves 4.5, then four loops are
            // dropped, leaving 0.5 and five loops done. For yoyo only an odd number of dropped
            // loops changes the direction.
            const double whole = std::floor(position / duration);
            position -= whole * duration;
            const long long skipped = static_cast<long long>(whole);
            c.loopsDone = static_cast<int>(std::min<long long>(c.loopsDone + skipped, std::numeric_limits<int>::max()));
            if (yoyo && (skipped & 1)) h.flags ^= Flag::REVERSED;
            break;
        }
        if (isLast()) {
            Finish(slot);
            return;
        }
    }
    // A loop counted as over within kEndEpsilon of its end leaves a tiny negative remainder.
    h.position = std::max(0.0, position);
    Apply(slot, EaseAt(h, slot, static_cast<float>(h.position) / h.duration));
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(extras[slot].onUpdate);
}

void TweenManager::Finish(std::uint32_t slot) {
    Hot& h = hot[slot];
    if (h.kind == TweenKind::SEQUENCE) {
        FinishSequence(slot);
        return;
    }
    Cold& c = cold[slot];
    // Completing can come before the first step; Apply still needs start values, and a rotation
    // its axis.
    if (!(h.flags & Flag::STARTED)) Capture(slot);
    if (c.loops >= 0) {
        // Completing early lands where the last loop would.
        const bool lastBackward = c.loopType == LoopType::YOYO && ((c.loops - 1) & 1);
        // Two yoyo loops finish backwards, since (2 - 1) & 1 is 1; three finish forwards.
        h.flags = static_cast<std::uint8_t>(lastBackward ? (h.flags | Flag::REVERSED) : (h.flags & ~Flag::REVERSED));
        c.loopsDone = c.loops;
    } else {
        ++c.loopsDone;
    }
    h.position = h.duration;
    Apply(slot, EndEase(slot));
    Extras& x = extras[slot];
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(x.onUpdate);
    if (Live(h)) Fire(x.onComplete);
    Retire(slot);
}

// ---- sequences ----

void TweenManager::StepSequence(std::uint32_t slot, double step) {
    Hot& h = hot[slot];
    Cold& c = cold[slot];
    if (!(h.flags & Flag::STARTED)) {
        if (!PassDelay(slot, step)) return;
        h.flags |= Flag::STARTED;
    }
    // Position 1.9 in a looping sequence of length 2 with a step of 0.3 first runs to 2, then
    // rewinds and runs to 0.2. Loops are played out rather than skipped, because their callbacks
    // are due each time.
    double to = h.position + step;
    for (;;) {
        const double duration = h.duration;
        const bool loopEnds = to >= duration - kEndEpsilon;
        const double at = loopEnds ? duration : to;
        // False means something run on the way ended the sequence, so its state must not be
        // touched further.
        if (!RunSequenceTo(slot, at)) return;
        if (!loopEnds) {
            h.position = at;
            if (h.flags & Flag::HAS_UPDATE) Fire(extras[slot].onUpdate);
            return;
        }
        if (c.loops >= 0 && c.loopsDone + 1 >= c.loops) {
            FinishSequence(slot);
            return;
        }
        ++c.loopsDone;
        h.position = 0.0;
        RewindSequence(slot);
        if (!Live(h)) return;
        // A sequence of no length does one loop per step; `to` would otherwise never shrink and an
        // endless one would hang here.
        if (duration <= kEndEpsilon) {
            if (h.flags & Flag::HAS_UPDATE) Fire(extras[slot].onUpdate);
            return;
        }
        to = std::max(0.0, to - duration);
    }
}

bool TweenManager::RunSequenceTo(std::uint32_t seq, double at) {
    const Hot& self = hot[seq];
    Extras& x = extras[seq];
    // A started sequence takes no more children or callbacks, so these vectors stay put.
    for (std::size_t i = 0; i < x.items.size(); ++i) {
        detail::SequenceItem& item = x.items[i];
        // Relies on the items being sorted by start: the first one still ahead ends the walk.
        if (item.start > at + kEndEpsilon) break;
        if (item.done) continue;
        if (item.isCallback) {
            // Marked before the call: if the callback completes the sequence, the nested run must
            // not fire it again.
            item.done = true;
            Fire(x.callbacks[item.index]);
        } else if (item.gone) {
            item.done = true;
        } else {
            const double local = at - item.start;
            // An item at 1 with length 0.5 gets local 0.25 at time 1.25; by 1.6 it is past its end
            // and is placed at exactly 0.5, once.
            const bool ends = local >= item.length - kEndEpsilon;
            if (ends) item.done = true;
            GotoChild(item, ends ? item.length : local, ends);
        }
        if (!Live(self)) return false;
    }
    return true;
}

// Sets a child from the time since its item's start, delay included, instead of adding steps, so
// it can't drift from the sequence.
void TweenManager::GotoChild(const detail::SequenceItem& item, double local, bool ends) {
    const std::uint32_t child = item.index;
    Hot& h = hot[child];
    if (h.token && !h.token->alive) {
        Retire(child);
        return;
    }
    if (local < item.delay - kEndEpsilon && !ends) return;
    if (!(h.flags & Flag::STARTED)) Capture(child);
    const double duration = h.duration;
    // A finished child stays NESTED instead of being retired, so a later loop can replay it. Its
    // on-complete can therefore come once per loop of the sequence, while on-kill waits until the
    // child is retired, normally along with the sequence.
    if (ends || duration <= kEndEpsilon) {
        const bool lastBackward = item.yoyo && ((item.loops - 1) & 1);
        h.flags = static_cast<std::uint8_t>(lastBackward ? (h.flags | Flag::REVERSED) : (h.flags & ~Flag::REVERSED));
        cold[child].loopsDone = item.loops;
        h.position = duration;
        Apply(child, EndEase(child));
        Extras& x = extras[child];
        if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(x.onUpdate);
        if (Live(h)) Fire(x.onComplete);
        return;
    }
    const double played = std::max(0.0, local - item.delay);
    int loop = 0;
    double inLoop = played;
    if (item.loops > 1) {
        // With duration 1, delay 0.5 and three yoyo loops, local 2.0 gives played 1.5, so loop 1
        // is half done and runs backwards.
        loop = std::min(static_cast<int>(played / duration), item.loops - 1);
        inLoop = played - loop * duration;
        if (inLoop >= duration - kEndEpsilon && loop + 1 < item.loops) {
            ++loop;
            inLoop = 0.0;
        }
    }
    h.position = inLoop;
    const bool backward = item.yoyo && (loop & 1);
    h.flags = static_cast<std::uint8_t>(backward ? (h.flags | Flag::REVERSED) : (h.flags & ~Flag::REVERSED));
    Apply(child, EaseAt(h, child, static_cast<float>(inLoop) / h.duration));
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(extras[child].onUpdate);
}

void TweenManager::RewindSequence(std::uint32_t seq) {
    std::vector<detail::SequenceItem>& items = extras[seq].items;
    // Backwards, so that where children share a property the earliest one's start wins.
    for (std::size_t i = items.size(); i-- > 0;) {
        detail::SequenceItem& item = items[i];
        // Cleared for callbacks as well, so they fire again in the next loop.
        item.done = false;
        if (item.isCallback || item.gone) continue;
        Hot& h = hot[item.index];
        // STARTED stays set below, so the start values captured in an earlier loop are reused and
        // not read again.
        if (!(h.flags & Flag::STARTED)) continue;
        if (h.token && !h.token->alive) continue;
        h.flags &= static_cast<std::uint8_t>(~Flag::REVERSED);
        h.position = 0.0;
        cold[item.index].loopsDone = 0;
        Apply(item.index, 0.0f);
        if (!Live(hot[seq])) return;
    }
}

void TweenManager::FinishSequence(std::uint32_t seq) {
    Hot& h = hot[seq];
    Cold& c = cold[seq];
    h.flags |= Flag::STARTED;
    // Only the rest of the current loop is played; items already done are skipped, and loops still
    // to come are not run.
    if (!RunSequenceTo(seq, h.duration)) return;
    h.position = h.duration;
    c.loopsDone = c.loops >= 0 ? c.loops : c.loopsDone + 1;
    Extras& x = extras[seq];
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(x.onUpdate);
    if (Live(h)) Fire(x.onComplete);
    Retire(seq);
}

// ---- ending ----

void TweenManager::Fire(std::function<void()>& callback) {
    if (!callback) return;
    // A depth above zero keeps FlushDead from clearing a std::function while it is executing. It
    // is a count because callbacks can nest.
    ++callbackDepth;
    callback();
    --callbackDepth;
}

void TweenManager::FireValue(std::uint32_t slot, float value) {
    std::function<void(float)>& onValue = extras[slot].onValue;
    if (!onValue) return;
    ++callbackDepth;
    onValue(value);
    --callbackDepth;
}

void TweenManager::Retire(std::uint32_t slot) {
    Hot& h = hot[slot];
    if (!Live(h)) return;
    const bool wasNested = h.state == SlotState::NESTED;
    // The slot is closed to handles before any callback or child runs, so an on-kill that kills
    // the same tween finds nothing to end.
    h.state = SlotState::DEAD;
    ++cold[slot].generation;
    --liveCount;
    ReleaseTarget(h);
    dead.push_back(slot);
    Extras& x = extras[slot];
    if (h.kind == TweenKind::SEQUENCE) {
        for (std::size_t i = 0; i < x.items.size(); ++i) {
            detail::SequenceItem& item = x.items[i];
            if (item.isCallback || item.gone) continue;
            // The parent is already DEAD, so the child's own Retire skips the branch that searches
            // its item list. Children's on-kill callbacks run before the sequence's.
            item.gone = true;
            Retire(item.index);
        }
    } else if (wasNested && Live(hot[cold[slot].parent])) {
        // Its sequence lives on without it and must not reach the slot again.
        for (detail::SequenceItem& item : extras[cold[slot].parent].items)
            if (!item.isCallback && item.index == slot) item.gone = true;
    }
    Fire(x.onKill);
}

void TweenManager::KillSlot(std::uint32_t slot, bool complete) {
    const Hot& h = hot[slot];
    const bool targetGone = h.token && !h.token->alive;
    // With the target gone there is nothing to write end values to, so on-complete is skipped and
    // only on-kill runs.
    if (complete && !targetGone)
        Finish(slot);
    else
        Retire(slot);
}

void TweenManager::FlushDead() {
    // Callbacks are released only when none is running: one may be killing its own tween.
    if (stepping > 0 || callbackDepth > 0) return;
    ++callbackDepth;  // what a released callback held may end tweens; they join this flush
    while (!dead.empty()) {
        const std::uint32_t slot = dead.back();
        dead.pop_back();
        Extras& x = extras[slot];
        x.onComplete = nullptr;
        x.onKill = nullptr;
        x.onUpdate = nullptr;
        x.onValue = nullptr;
        x.readColor = nullptr;
        x.writeColor = nullptr;
        x.items.clear();
        x.callbacks.clear();
        x.shakeOffsets.clear();
        x.length = 0.0;
        x.lastStart = 0.0;
        // The slot becomes available to Allocate only after its callbacks and lists are emptied,
        // since Allocate does not reset the extras.
        hot[slot].state = SlotState::FREE;
        freeSlots.push_back(slot);
    }
    --callbackDepth;
}

int TweenManager::Kill(const Object& target, bool complete) { return KillWhere(&target, complete); }

int TweenManager::KillAll(bool complete) { return KillWhere(nullptr, complete); }

int TweenManager::KillWhere(const Object* target, bool complete) {
    // `doomed` serves nested calls as a stack. If the outer call holds entries 0 to 2, an inner
    // one works from 3 and cuts the list back to 3 at its end.
    const std::size_t first = doomed.size();  // a callback of a kill may kill again
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) {
        const Hot& h = hot[slot];
        if ((h.state == SlotState::PENDING || h.state == SlotState::RUNNING) && (!target || h.target == target))
            doomed.push_back(IdOf(slot));
    }
    int killed = 0;
    for (std::size_t i = first; i < doomed.size(); ++i) {
        std::uint32_t slot = 0;
        // The callback of an earlier kill may have ended this one already; it is then not counted.
        if (!Resolve(doomed[i], slot)) continue;
        KillSlot(slot, complete);
        ++killed;
    }
    doomed.resize(first);
    FlushDead();
    return killed;
}

}  // namespace Engine
