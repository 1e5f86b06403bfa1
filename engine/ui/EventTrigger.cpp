#include "engine/ui/EventTrigger.h"

#include <utility>

namespace Engine {

EventTrigger::Entry& EventTrigger::AddEntry(EnPointerEventType type) { return entries.emplace_back(type); }

EventToken EventTrigger::Add(EnPointerEventType type, Event<PointerEventData&>::Handler handler) {
    return AddEntry(type).callback.Add(std::move(handler));
}

EventToken EventTrigger::Add(EnPointerEventType type, const Object& owner, Event<PointerEventData&>::Handler handler) {
    return AddEntry(type).callback.Add(owner, std::move(handler));
}

bool EventTrigger::Handles(EnPointerEventType type) const {
    if (clearPending) return false;
    for (const Entry& entry : entries)
        if (entry.eventID == type) return true;
    return false;
}

void EventTrigger::Clear() {
    if (invoking == 0) {
        entries.clear();
        return;
    }
    // An entry's event is running: silence them all now and drop them when it returns.
    for (Entry& entry : entries) entry.callback.Clear();
    clearPending = true;
}

void EventTrigger::Invoke(EnPointerEventType type, PointerEventData& data) {
    // Entries added by a callback wait for the next event.
    const std::size_t count = entries.size();
    ++invoking;
    for (std::size_t i = 0; i < count && !clearPending; ++i)
        if (entries[i].eventID == type) entries[i].callback.Invoke(data);
    if (--invoking == 0 && clearPending) {
        clearPending = false;
        entries.clear();
    }
}

}  // namespace Engine
