#pragma once

#include <deque>

#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Pointer-event hooks a scene binds without writing a component: each entry
// maps an event type to callbacks. The trigger takes only the event types it
// has entries for; all others pass on up the tree as if it were not there.
class EventTrigger : public Component {
public:
    struct Entry {
        explicit Entry(EnPointerEventType type) : eventID(type) {}
        EnPointerEventType eventID;
        Event<PointerEventData&> callback;
    };

    // Appends an entry; entries stay in place while the trigger lives.
    Entry& AddEntry(EnPointerEventType type);
    // Appends an entry with one callback; the token removes it from that entry.
    EventToken Add(EnPointerEventType type, Event<PointerEventData&>::Handler handler);
    // The same, ending with owner (see Event::Add).
    EventToken Add(EnPointerEventType type, const Object& owner, Event<PointerEventData&>::Handler handler);
    // Drops every entry; safe from inside a callback.
    void Clear();
    const std::deque<Entry>& Entries() const { return entries; }

    bool Handles(EnPointerEventType type) const;
    // Runs the callbacks of every entry of this type, in entry order (the event system calls this).
    void Invoke(EnPointerEventType type, PointerEventData& data);

private:
    std::deque<Entry> entries;
    int invoking = 0;
    bool clearPending = false;
};

}  // namespace Engine
