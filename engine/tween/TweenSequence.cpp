/*
 * Builds the timeline of a sequence while it can still be edited. Each public builder resolves its
 * handle through EditableSequence, changes nothing if no manager comes back, and returns a copy of
 * the handle so that calls chain. Tweens and callbacks become items sorted by start time, while a
 * gap only moves times. The sequence's Extras carry the state shared between calls: length is
 * where the next append goes, and lastStart is where the next join goes.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Building a sequence: what its handle places, before its first step.
namespace Engine {

using detail::kEndEpsilon;
using detail::SlotState;
using detail::TweenId;
using detail::TweenKind;
namespace Flag = detail::SlotFlag;

namespace {

// Endless (negative) and zero counts become one pass, so an item's length stays finite: -1 gives
// 1, 3 gives 3.
int LoopsInSequence(int loops) { return loops < 1 ? 1 : loops; }

// Ties keep insertion order: the new entry goes after every entry starting at the same time.
void InsertInOrder(std::vector<detail::SequenceItem>& items, detail::SequenceItem item) {
    const double start = item.start;
    // Starts within kEndEpsilon count as equal: with an entry at 1.0, a new one at 0.999995 still
    // goes after it.
    auto where = std::upper_bound(items.begin(), items.end(), start, [](double s, const detail::SequenceItem& other) {
        return s < other.start - kEndEpsilon;
    });
    items.insert(where, std::move(item));
}

}  // namespace

std::pair<TweenManager*, std::uint32_t> TweenManager::EditableSequence(const TweenId& id) {
    const Named named = Open(id);
    if (!named.hot || named.hot->kind != TweenKind::SEQUENCE) return {nullptr, 0};
    if (named.hot->flags & Flag::STARTED) {
        Log::Warning("Tweens: a sequence cannot change once it has started");
        return {nullptr, 0};
    }
    return {named.manager, named.slot};
}

bool TweenManager::PlaceInSequence(std::uint32_t seq, Place place, double at, const Tween& tween) {
    std::uint32_t child = 0;
    // The manager is compared first because a slot number only has meaning within the manager that
    // made it.
    Hot* ch = Find(tween.id) == this ? Resolve(tween.id, child) : nullptr;
    // Requiring PENDING also keeps a tween from being placed twice, since placing it makes it
    // NESTED.
    if (!ch || ch->state != SlotState::PENDING || (ch->flags & Flag::STARTED) || ch->kind == TweenKind::SEQUENCE) {
        Log::Warning("Tweens: only a tween of this scene that has not started can join a sequence");
        return false;
    }
    Cold& cc = cold[child];
    if (cc.loops < 0) Log::Warning("Tweens: a tween looping for ever plays once inside a sequence");
    Extras& x = extras[seq];
    detail::SequenceItem item;
    // Appending 1 s and then 2 s gives starts 0 and 1 and length 3; joining 0.5 s then starts at 1
    // and leaves the length at 3.
    item.start = place == Place::APPEND ? x.length : (place == Place::JOIN ? x.lastStart : std::max(0.0, at));
    item.index = child;
    item.delay = cc.delay;
    item.loops = LoopsInSequence(cc.loops);
    item.yoyo = cc.loopType == LoopType::YOYO;
    // The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops take 3.5 s.
    item.length = cc.delay + static_cast<double>(ch->duration) * item.loops;
    // An insert leaves lastStart alone, so a later join still lines up with the last appended or
    // joined tween.
    if (place != Place::INSERT) x.lastStart = item.start;
    x.length = std::max(x.length, item.start + item.length);
    hot[seq].duration = static_cast<float>(x.length);
    ch->state = SlotState::NESTED;
    ch->flags &= static_cast<std::uint8_t>(~Flag::PAUSED);
    cc.parent = seq;
    InsertInOrder(x.items, item);
    return true;
}

void TweenManager::PlaceCallback(std::uint32_t seq, double at, std::function<void()> callback) {
    Extras& x = extras[seq];
    detail::SequenceItem item;
    item.start = std::max(0.0, at);
    item.isCallback = true;
    // Sorting moves items but not callbacks, which are only added at the back here, so this index
    // stays valid.
    item.index = static_cast<std::uint32_t>(x.callbacks.size());
    x.callbacks.push_back(std::move(callback));
    x.length = std::max(x.length, item.start);
    hot[seq].duration = static_cast<float>(x.length);
    InsertInOrder(x.items, item);
}

void TweenManager::AddInterval(std::uint32_t seq, double seconds, bool prepend) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0.0)) return;
    Extras& x = extras[seq];
    if (prepend) {
        // Shifting every start equally keeps the items sorted, and lastStart moves too so that a
        // join still meets its tween.
        for (auto& item : x.items) item.start += seconds;
        x.lastStart += seconds;
    }
    x.length += seconds;
    hot[seq].duration = static_cast<float>(x.length);
}

Sequence Sequence::Append(const Tween& tween) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m)
        m->PlaceInSequence(slot, TweenManager::Place::APPEND, 0.0, tween);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m)
        m->PlaceInSequence(slot, TweenManager::Place::JOIN, 0.0, tween);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m)
        m->PlaceInSequence(slot, TweenManager::Place::INSERT, atSeconds, tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m) m->AddInterval(slot, seconds, false);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m) m->AddInterval(slot, seconds, true);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // The callback lands at the current end without touching lastStart, so a join after it still
    // runs beside the last tween.
    if (auto [m, slot] = TweenManager::EditableSequence(id); m)
        m->PlaceCallback(slot, m->extras[slot].length, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (auto [m, slot] = TweenManager::EditableSequence(id); m) m->PlaceCallback(slot, atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine
