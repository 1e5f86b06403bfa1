#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

// Identifies one subscription of an Event; 0 is never a valid token.
using EventToken = std::uint64_t;

// A multicast callback. Subscribers run in the order they were added.
// Invoke calls exactly the subscribers present when it starts: one added during
// the call waits for the next Invoke, one removed during the call still runs in
// it. Invoking an event with no subscribers costs a size check.
// A subscriber added with an owner (a component or game object) ends with it:
// once the owner is destroyed the handler never runs again and is dropped, so
// it may capture the owner's `this` without a Ref of its own.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a subscriber; the returned token removes exactly this one.
    EventToken Add(Handler handler) {
        if (!handler) return 0;
        DropDeadOwners();
        EventToken token = ++lastToken;
        entries.push_back(Entry{token, invocations, kNever, std::move(handler), {}, false});
        return token;
    }
    // Adds a subscriber that is removed when owner is destroyed (at the end of
    // the frame its destruction was asked in). The token still removes it sooner.
    EventToken Add(const Object& owner, Handler handler) {
        if (!handler) return 0;
        DropDeadOwners();
        EventToken token = ++lastToken;
        entries.push_back(Entry{token, invocations, kNever, std::move(handler), Ref<const Object>(&owner), true});
        return token;
    }

    // Removes the subscriber the token names; unknown or spent tokens are ignored.
    void Remove(EventToken token) {
        for (auto& entry : entries) {
            if (entry.token != token || entry.removedAt != kNever) continue;
            entry.removedAt = invocations;
            ++removedCount;
            break;
        }
        Compact();
    }

    void Clear() {
        for (auto& entry : entries)
            if (entry.removedAt == kNever) {
                entry.removedAt = invocations;
                ++removedCount;
            }
        Compact();
    }

    void Invoke(Args... args) {
        if (entries.empty()) return;
        const std::uint64_t self = ++invocations;
        ++depth;
        // Indices stay valid: entries are only erased when no Invoke is running,
        // and deque::push_back keeps existing elements in place.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = entries[i];
            if (entry.addedAt >= self || entry.removedAt < self) continue;
            if (entry.owned && !entry.owner) {
                MarkRemoved(entry);
                continue;
            }
            entry.handler(args...);
        }
        --depth;
        Compact();
    }

    // Subscribers that would run; those of destroyed owners do not count.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : entries)
            if (entry.removedAt == kNever && (!entry.owned || entry.owner)) ++count;
        return count;
    }
    bool Empty() const { return Count() == 0; }

private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    struct Entry {
        EventToken token;
        std::uint64_t addedAt;    // invocations started before it was added
        std::uint64_t removedAt;  // invocations started before it was removed
        Handler handler;
        Ref<const Object> owner;
        bool owned;
    };

    void MarkRemoved(Entry& entry) {
        entry.removedAt = invocations;
        ++removedCount;
    }
    // Keeps the list from growing with the handlers of owners long gone.
    void DropDeadOwners() {
        for (auto& entry : entries)
            if (entry.owned && entry.removedAt == kNever && !entry.owner) MarkRemoved(entry);
        Compact();
    }

    void Compact() {
        if (depth > 0 || removedCount == 0) return;
        std::erase_if(entries, [](const Entry& e) { return e.removedAt != kNever; });
        removedCount = 0;
    }

    std::deque<Entry> entries;
    std::uint64_t invocations = 0;
    EventToken lastToken = 0;
    std::size_t removedCount = 0;
    int depth = 0;
};

}  // namespace Engine
