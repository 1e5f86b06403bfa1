/*
 * Reads and changes tweens through their ids. Each call goes through Open, which looks up the
 * manager and then the slot, and yields a null `hot` when either is gone, so the call falls
 * through to a neutral result. Setters write into the slot's hot, cold or extra record, where the
 * manager's later steps read them. Tweens placed in a sequence are NESTED: pausing, looping,
 * delaying and killing are refused for them, because the sequence decides their time.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

// What a Tween or Sequence handle asks of the manager that made it.
namespace Engine {

using detail::SlotState;
using detail::TweenId;
using detail::TweenKind;
namespace Flag = detail::SlotFlag;

TweenManager::Named TweenManager::Open(const TweenId& id) {
    Named named;
    TweenManager* manager = Find(id);
    if (!manager) return named;
    std::uint32_t slot = 0;
    if (Hot* h = manager->Resolve(id, slot)) named = Named{manager, slot, h};
    return named;
}

namespace detail {

namespace {
void SetFlag(TweenHot& h, std::uint8_t flag, bool on) {
    h.flags = static_cast<std::uint8_t>(on ? (h.flags | flag) : (h.flags & ~flag));
}
}  // namespace

bool TweenHandles::IsActive(const TweenId& id) { return TweenManager::Open(id).hot != nullptr; }

bool TweenHandles::IsPlaying(const TweenId& id) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return false;
    // A nested tween has no clock of its own, so the answer comes from its sequence.
    if (h->state == SlotState::NESTED) return IsPlaying(m->IdOf(m->cold[slot].parent));
    return !(h->flags & Flag::PAUSED);
}

float TweenHandles::Duration(const TweenId& id, bool includeLoops) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return 0.0f;
    if (!includeLoops) return h->duration;
    const int loops = m->cold[slot].loops;
    // Three loops of 2 s give 6 s; a negative count means for ever.
    return loops < 0 ? std::numeric_limits<float>::infinity() : h->duration * static_cast<float>(loops);
}

float TweenHandles::Elapsed(const TweenId& id, bool includeLoops) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return 0.0f;
    double elapsed = h->position;
    if (includeLoops) elapsed += static_cast<double>(m->cold[slot].loopsDone) * h->duration;
    return static_cast<float>(elapsed);
}

int TweenHandles::CompletedLoops(const TweenId& id) {
    const auto [m, slot, h] = TweenManager::Open(id);
    return h ? m->cold[slot].loopsDone : 0;
}

void TweenHandles::SetLoops(const TweenId& id, int loops, LoopType type) {
    const auto [m, slot, h] = TweenManager::Open(id);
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
    // Zero becomes one loop and -5 becomes -1. If the count is lowered mid-run to loops already
    // played, the tween ends with its current loop, because WrapOrFinish compares with >=.
    c.loops = loops < 0 ? -1 : std::max(1, loops);
    c.loopType = type;
}

void TweenHandles::SetDelay(const TweenId& id, float seconds) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return;
    // Once delayElapsed counts or STARTED is set, the delay is partly or wholly used up; changing
    // it then would shift a start already under way.
    if (h->state == SlotState::NESTED || (h->flags & Flag::STARTED) || m->cold[slot].delayElapsed > 0.0) {
        Log::Warning("Tweens: a delay can only be set before the tween is placed or starts");
        return;
    }
    m->cold[slot].delay = seconds > 0.0f ? seconds : 0.0f;
}

void TweenHandles::SetRealtime(const TweenId& id, bool realtime) {
    if (TweenHot* h = TweenManager::Open(id).hot) SetFlag(*h, Flag::REALTIME, realtime);
}

void TweenHandles::SetEase(const TweenId& id, Ease ease, float flashCount) {
    const auto [m, slot, h] = TweenManager::Open(id);
    // A sequence runs on plain time; only its children are eased.
    if (!h || h->kind == TweenKind::SEQUENCE) return;
    h->ease = ease;
    m->cold[slot].flashCount = flashCount;
}

void TweenHandles::SetOnComplete(const TweenId& id, std::function<void()> callback) {
    if (const auto [m, slot, h] = TweenManager::Open(id); h) m->extras[slot].onComplete = std::move(callback);
}

void TweenHandles::SetOnKill(const TweenId& id, std::function<void()> callback) {
    if (const auto [m, slot, h] = TweenManager::Open(id); h) m->extras[slot].onKill = std::move(callback);
}

void TweenHandles::SetOnUpdate(const TweenId& id, std::function<void()> callback) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return;
    // The flag mirrors whether a callback is set, so stepping can tell from the hot record alone,
    // and an empty function reopens the fast path in Step.
    SetFlag(*h, Flag::HAS_UPDATE, static_cast<bool>(callback));
    m->extras[slot].onUpdate = std::move(callback);
}

void TweenHandles::SetPaused(const TweenId& id, bool paused) {
    TweenHot* h = TweenManager::Open(id).hot;
    if (h && h->state != SlotState::NESTED) SetFlag(*h, Flag::PAUSED, paused);
}

void TweenHandles::Kill(const TweenId& id, bool complete) {
    const auto [m, slot, h] = TweenManager::Open(id);
    if (!h) return;
    if (h->state == SlotState::NESTED) {
        Log::Warning("Tweens: a tween in a sequence ends with its sequence");
        return;
    }
    m->KillSlot(slot, complete);
    // Inside a step or callback this flush does nothing; the slot then waits for a later flush,
    // such as the one ending Step.
    m->FlushDead();
}

}  // namespace detail

}  // namespace Engine
