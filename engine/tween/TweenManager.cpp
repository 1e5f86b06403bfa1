#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

using detail::SlotState;
using detail::TweenId;
using detail::TweenKind;
namespace Flag = detail::SlotFlag;

namespace {

// Frame times are floats summed in double: "within this of the end" is the end,
// so that 8 steps of 0.05 s finish a 0.4 s tween.
constexpr double kEndEpsilon = 1e-5;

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
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Exact at both ends, unlike a + (b - a) * t.
template <class V>
V Mix(const V& a, const V& b, float t) {
    return a * (1.0f - t) + b * t;
}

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

int LoopsInSequence(int loops) { return loops < 1 ? 1 : loops; }

// A unit vector over the axes that shake at all (mask is 0 or 1 per axis).
glm::vec3 RandomDirection(Random& random, const glm::vec3& mask) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const glm::vec3 v = random.OnUnitSphere() * mask;
        const float length = glm::length(v);
        if (length > 1e-3f) return v / length;
    }
    return mask;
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
        ++h.token->watchers;
    }
    c.createdFrame = scene.GetTime().frameCount;
    ++liveCount;
    return slot;
}

void TweenManager::ReleaseTarget(Hot& h) {
    if (h.token) {
        if (--h.token->watchers == 0 && !h.token->alive) delete h.token;
        h.token = nullptr;
    }
    h.target = nullptr;
}

// ---- making tweens ----

Tween TweenManager::Move(Transform& target, const glm::vec3& to, float duration) {
    const std::uint32_t slot = Allocate(TweenKind::POSITION, &target, duration);
    hot[slot].to = glm::vec4(to, 0.0f);
    return Tween(IdOf(slot));
}

Tween TweenManager::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    const std::uint32_t slot = Allocate(TweenKind::LOCAL_POSITION, &target, duration);
    hot[slot].to = glm::vec4(to, 0.0f);
    return Tween(IdOf(slot));
}

Tween TweenManager::MoveY(Transform& target, float worldY, float duration) {
    const std::uint32_t slot = Allocate(TweenKind::POSITION_Y, &target, duration);
    hot[slot].to.y = worldY;
    return Tween(IdOf(slot));
}

namespace {
// FAST_BEYOND_360 interpolates the Euler angles themselves; FAST goes the shortest way between orientations.
struct RotationKinds {
    TweenKind euler;
    TweenKind quaternion;
};
constexpr RotationKinds kWorldRotation{TweenKind::EULER, TweenKind::ROTATION};
constexpr RotationKinds kLocalRotation{TweenKind::LOCAL_EULER, TweenKind::LOCAL_ROTATION};
}  // namespace

Tween TweenManager::Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateAs(kWorldRotation.euler, kWorldRotation.quaternion, target, eulerDegrees, duration, mode);
}

Tween TweenManager::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateAs(kLocalRotation.euler, kLocalRotation.quaternion, target, eulerDegrees, duration, mode);
}

Tween TweenManager::RotateAs(TweenKind eulerKind, TweenKind quaternionKind, Transform& target,
                             const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FAST_BEYOND_360) {
        const std::uint32_t slot = Allocate(eulerKind, &target, duration);
        hot[slot].to = glm::vec4(eulerDegrees, 0.0f);
        return Tween(IdOf(slot));
    }
    const std::uint32_t slot = Allocate(quaternionKind, &target, duration);
    cold[slot].end = ToVec4(Transform::FromEuler(eulerDegrees));
    return Tween(IdOf(slot));
}

Tween TweenManager::Scale(Transform& target, const glm::vec3& to, float duration) {
    const std::uint32_t slot = Allocate(TweenKind::LOCAL_SCALE, &target, duration);
    hot[slot].to = glm::vec4(to, 0.0f);
    return Tween(IdOf(slot));
}

Tween TweenManager::ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    const std::uint32_t slot = Allocate(TweenKind::SHAKE_ROTATION, &target, duration);
    // The swings are drawn now; only the rotation they are added to waits for the first step.
    const int swings = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    std::vector<glm::vec3>& offsets = extras[slot].shakeOffsets;
    offsets.assign(static_cast<std::size_t>(swings) + 1, glm::vec3(0.0f));
    const glm::vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                         strength.z != 0.0f ? 1.0f : 0.0f);
    if (mask == glm::vec3(0.0f)) return Tween(IdOf(slot));
    Random& random = scene.GetRandom();
    const float spread = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    glm::vec3 direction = RandomDirection(random, mask);
    for (int k = 1; k < swings; ++k) {
        if (k > 1) {
            // Swing back, turned aside by up to `spread`: 0 shakes along one line.
            const glm::vec3 back = -direction;
            glm::vec3 side = RandomDirection(random, mask);
            side -= back * glm::dot(side, back);
            const float sideLength = glm::length(side);
            const float angle = random.Range(0.0f, spread);
            direction = sideLength > 1e-3f
                            ? glm::normalize(back * std::cos(angle) + side / sideLength * std::sin(angle))
                            : back;
        }
        const float fade = fadeOut ? static_cast<float>(swings - k) / static_cast<float>(swings) : 1.0f;
        offsets[static_cast<std::size_t>(k)] = strength * direction * fade;
    }
    return Tween(IdOf(slot));
}

Tween TweenManager::MakeColor(Object& target, detail::ColorReader read, detail::ColorWriter write, const glm::vec4& to,
                              float duration) {
    const std::uint32_t slot = Allocate(TweenKind::COLOR, &target, duration);
    hot[slot].to = to;
    extras[slot].readColor = read;
    extras[slot].writeColor = write;
    return Tween(IdOf(slot));
}

Tween TweenManager::Number(float from, float to, float duration, std::function<void(float)> onValue, Object* owner) {
    const std::uint32_t slot = Allocate(TweenKind::NUMBER, owner, duration);
    hot[slot].from.x = from;
    hot[slot].to.x = to;
    extras[slot].onValue = std::move(onValue);
    return Tween(IdOf(slot));
}

Sequence TweenManager::NewSequence() {
    const std::uint32_t slot = Allocate(TweenKind::SEQUENCE, nullptr, 0.0f);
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
                if (h.state != SlotState::PENDING || cold[base + j].createdFrame >= frame) continue;
                h.state = SlotState::RUNNING;
            }
            const double step = (h.flags & Flag::REALTIME) ? realStep : gameStep;
            if (h.kind == TweenKind::POSITION && (h.flags & kFastMask) == Flag::STARTED && !IsFlash(h.ease) &&
                h.token->alive) {
                const double position = h.position + step;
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
    if (h.flags & Flag::REVERSED) t = 1.0f - t;
    return IsFlash(h.ease) ? detail::FlashEase(h.ease, t, cold[slot].flashCount) : EaseValue(h.ease, t);
}

void TweenManager::Advance(std::uint32_t slot, Hot& h, double step) {
    const double position = h.position + step;
    if (position >= h.duration - kEndEpsilon) {
        WrapOrFinish(slot, position);
        return;
    }
    h.position = position;
    Apply(slot, EaseAt(h, slot, static_cast<float>(position) / h.duration));
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(extras[slot].onUpdate);
}

bool TweenManager::PassDelay(std::uint32_t slot, double& step) {
    Cold& c = cold[slot];
    if (c.delay <= 0.0f) return true;
    c.delayElapsed += step;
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
            if (turn.w < 0.0f) turn = -turn;
            const float w = std::min(1.0f, turn.w);
            const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
            const bool none = s < 1e-6f;
            h.from = ToVec4(start);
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
    const std::size_t swings = offsets.size() - 1;
    if (eased <= 0.0f || eased >= 1.0f || offsets.size() < 2) {
        t.SetLocalRotation(start);
        return;
    }
    const float x = eased * static_cast<float>(swings);
    const std::size_t k = std::min(static_cast<std::size_t>(x), swings - 1);
    const glm::vec3 offset = Mix(offsets[k], offsets[k + 1], x - static_cast<float>(k));
    t.SetLocalRotation(start * Transform::FromEuler(offset));
}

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
        position -= duration;
        ++c.loopsDone;
        if (yoyo) h.flags ^= Flag::REVERSED;
        if (position < duration - kEndEpsilon) break;
        if (c.loops < 0) {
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
    if (!(h.flags & Flag::STARTED)) Capture(slot);
    if (c.loops >= 0) {
        // Completing early lands where the last loop would.
        const bool lastBackward = c.loopType == LoopType::YOYO && ((c.loops - 1) & 1);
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
    double to = h.position + step;
    for (;;) {
        const double duration = h.duration;
        const bool loopEnds = to >= duration - kEndEpsilon;
        const double at = loopEnds ? duration : to;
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
        if (item.start > at + kEndEpsilon) break;
        if (item.done) continue;
        if (item.isCallback) {
            item.done = true;
            Fire(x.callbacks[item.index]);
        } else if (item.gone) {
            item.done = true;
        } else {
            const double local = at - item.start;
            const bool ends = local >= item.length - kEndEpsilon;
            if (ends) item.done = true;
            GotoChild(item, ends ? item.length : local, ends);
        }
        if (!Live(self)) return false;
    }
    return true;
}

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
        item.done = false;
        if (item.isCallback || item.gone) continue;
        Hot& h = hot[item.index];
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
    if (!RunSequenceTo(seq, h.duration)) return;
    h.position = h.duration;
    c.loopsDone = c.loops >= 0 ? c.loops : c.loopsDone + 1;
    Extras& x = extras[seq];
    if ((h.flags & Flag::HAS_UPDATE) && Live(h)) Fire(x.onUpdate);
    if (Live(h)) Fire(x.onComplete);
    Retire(seq);
}

TweenManager::Hot* TweenManager::EditableSequence(const TweenId& id, std::uint32_t& slot) {
    Hot* h = Resolve(id, slot);
    if (!h || h->kind != TweenKind::SEQUENCE) return nullptr;
    if (h->flags & Flag::STARTED) {
        Log::Warning("Tweens: a sequence cannot change once it has started");
        return nullptr;
    }
    return h;
}

bool TweenManager::PlaceInSequence(std::uint32_t seq, Place place, double at, const Tween& tween) {
    std::uint32_t child = 0;
    Hot* ch = Find(tween.id) == this ? Resolve(tween.id, child) : nullptr;
    if (!ch || ch->state != SlotState::PENDING || (ch->flags & Flag::STARTED) || ch->kind == TweenKind::SEQUENCE) {
        Log::Warning("Tweens: only a tween of this scene that has not started can join a sequence");
        return false;
    }
    Cold& cc = cold[child];
    if (cc.loops < 0) Log::Warning("Tweens: a tween looping for ever plays once inside a sequence");
    Extras& x = extras[seq];
    detail::SequenceItem item;
    item.start = place == Place::APPEND ? x.length : (place == Place::JOIN ? x.lastStart : std::max(0.0, at));
    item.index = child;
    item.delay = cc.delay;
    item.loops = LoopsInSequence(cc.loops);
    item.yoyo = cc.loopType == LoopType::YOYO;
    item.length = cc.delay + static_cast<double>(ch->duration) * item.loops;
    if (place != Place::INSERT) x.lastStart = item.start;
    x.length = std::max(x.length, item.start + item.length);
    hot[seq].duration = static_cast<float>(x.length);
    ch->state = SlotState::NESTED;
    ch->flags &= static_cast<std::uint8_t>(~Flag::PAUSED);
    cc.parent = seq;
    // Ties keep insertion order: the new entry goes after every entry starting at the same time.
    const double start = item.start;
    auto where =
        std::upper_bound(x.items.begin(), x.items.end(), start,
                         [](double s, const detail::SequenceItem& other) { return s < other.start - kEndEpsilon; });
    x.items.insert(where, std::move(item));
    return true;
}

void TweenManager::PlaceCallback(std::uint32_t seq, double at, std::function<void()> callback) {
    Extras& x = extras[seq];
    detail::SequenceItem item;
    item.start = std::max(0.0, at);
    item.isCallback = true;
    item.index = static_cast<std::uint32_t>(x.callbacks.size());
    x.callbacks.push_back(std::move(callback));
    x.length = std::max(x.length, item.start);
    hot[seq].duration = static_cast<float>(x.length);
    const double start = item.start;
    auto where =
        std::upper_bound(x.items.begin(), x.items.end(), start,
                         [](double s, const detail::SequenceItem& other) { return s < other.start - kEndEpsilon; });
    x.items.insert(where, std::move(item));
}

void TweenManager::AddInterval(std::uint32_t seq, double seconds, bool prepend) {
    if (!(seconds > 0.0)) return;
    Extras& x = extras[seq];
    if (prepend) {
        for (auto& item : x.items) item.start += seconds;
        x.lastStart += seconds;
    }
    x.length += seconds;
    hot[seq].duration = static_cast<float>(x.length);
}

// ---- ending ----

void TweenManager::Fire(std::function<void()>& callback) {
    if (!callback) return;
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
        hot[slot].state = SlotState::FREE;
        freeSlots.push_back(slot);
    }
    --callbackDepth;
}

int TweenManager::Kill(const Object& target, bool complete) { return KillWhere(&target, complete); }

int TweenManager::KillAll(bool complete) { return KillWhere(nullptr, complete); }

int TweenManager::KillWhere(const Object* target, bool complete) {
    const std::size_t first = doomed.size();  // a callback of a kill may kill again
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) {
        const Hot& h = hot[slot];
        if ((h.state == SlotState::PENDING || h.state == SlotState::RUNNING) && (!target || h.target == target))
            doomed.push_back(IdOf(slot));
    }
    int killed = 0;
    for (std::size_t i = first; i < doomed.size(); ++i) {
        std::uint32_t slot = 0;
        if (!Resolve(doomed[i], slot)) continue;
        KillSlot(slot, complete);
        ++killed;
    }
    doomed.resize(first);
    FlushDead();
    return killed;
}

// ---- handles ----

TweenManager::Hot* TweenManager::Lookup(const TweenId& id, TweenManager*& manager, std::uint32_t& slot) {
    manager = Find(id);
    return manager ? manager->Resolve(id, slot) : nullptr;
}

namespace detail {

bool IsActive(const TweenId& id) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    return TweenManager::Lookup(id, m, slot) != nullptr;
}

bool IsPlaying(const TweenId& id) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    const TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return false;
    if (h->state == SlotState::NESTED) return IsPlaying(m->IdOf(m->cold[slot].parent));
    return !(h->flags & Flag::PAUSED);
}

float Duration(const TweenId& id, bool includeLoops) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    const TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return 0.0f;
    if (!includeLoops) return h->duration;
    const int loops = m->cold[slot].loops;
    return loops < 0 ? std::numeric_limits<float>::infinity() : h->duration * static_cast<float>(loops);
}

float Elapsed(const TweenId& id, bool includeLoops) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    const TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return 0.0f;
    double elapsed = h->position;
    if (includeLoops) elapsed += static_cast<double>(m->cold[slot].loopsDone) * h->duration;
    return static_cast<float>(elapsed);
}

int CompletedLoops(const TweenId& id) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    return TweenManager::Lookup(id, m, slot) ? m->cold[slot].loopsDone : 0;
}

void SetLoops(const TweenId& id, int loops, LoopType type) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return;
    if (h->state == SlotState::NESTED) {
        Log::Warning("Tweens: loops of a tween in a sequence are fixed when it is placed");
        return;
    }
    if (type == LoopType::YOYO && h->kind == TweenKind::SEQUENCE) {
        Log::Warning("Tweens: sequences loop by restarting only");
        type = LoopType::RESTART;
    }
    TweenCold& c = m->cold[slot];
    c.loops = loops < 0 ? -1 : std::max(1, loops);
    c.loopType = type;
}

void SetDelay(const TweenId& id, float seconds) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return;
    if (h->state == SlotState::NESTED || (h->flags & Flag::STARTED) || m->cold[slot].delayElapsed > 0.0) {
        Log::Warning("Tweens: a delay can only be set before the tween is placed or starts");
        return;
    }
    m->cold[slot].delay = seconds > 0.0f ? seconds : 0.0f;
}

void SetRealtime(const TweenId& id, bool realtime) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    if (TweenHot* h = TweenManager::Lookup(id, m, slot))
        h->flags = static_cast<std::uint8_t>(realtime ? (h->flags | Flag::REALTIME) : (h->flags & ~Flag::REALTIME));
}

void SetEase(const TweenId& id, Ease ease, float flashCount) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h || h->kind == TweenKind::SEQUENCE) return;
    h->ease = ease;
    m->cold[slot].flashCount = flashCount;
}

void SetOnComplete(const TweenId& id, std::function<void()> callback) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    if (TweenManager::Lookup(id, m, slot)) m->extras[slot].onComplete = std::move(callback);
}

void SetOnKill(const TweenId& id, std::function<void()> callback) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    if (TweenManager::Lookup(id, m, slot)) m->extras[slot].onKill = std::move(callback);
}

void SetOnUpdate(const TweenId& id, std::function<void()> callback) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return;
    const bool has = static_cast<bool>(callback);
    m->extras[slot].onUpdate = std::move(callback);
    h->flags = static_cast<std::uint8_t>(has ? (h->flags | Flag::HAS_UPDATE) : (h->flags & ~Flag::HAS_UPDATE));
}

void SetPaused(const TweenId& id, bool paused) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h || h->state == SlotState::NESTED) return;
    h->flags = static_cast<std::uint8_t>(paused ? (h->flags | Flag::PAUSED) : (h->flags & ~Flag::PAUSED));
}

void Kill(const TweenId& id, bool complete) {
    TweenManager* m = nullptr;
    std::uint32_t slot = 0;
    TweenHot* h = TweenManager::Lookup(id, m, slot);
    if (!h) return;
    if (h->state == SlotState::NESTED) {
        Log::Warning("Tweens: a tween in a sequence ends with its sequence");
        return;
    }
    m->KillSlot(slot, complete);
    m->FlushDead();
}

}  // namespace detail

Sequence Sequence::Append(const Tween& tween) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->PlaceInSequence(slot, TweenManager::Place::APPEND, 0.0, tween);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->PlaceInSequence(slot, TweenManager::Place::JOIN, 0.0, tween);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->PlaceInSequence(slot, TweenManager::Place::INSERT, atSeconds, tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->AddInterval(slot, seconds, false);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->AddInterval(slot, seconds, true);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->PlaceCallback(slot, m->extras[slot].length, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    TweenManager* m = TweenManager::Find(id);
    std::uint32_t slot = 0;
    if (m && m->EditableSequence(id, slot)) m->PlaceCallback(slot, atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine
