/*
 * Holds one paste request at a time, which goes from RequestText through Arrived to Deliver; a new
 * request replaces the one waiting.
 */
#include "app/web/PageClipboard.h"

namespace App::Web {

void PageClipboard::RequestText(std::function<void(const std::string&)> done) {
    waiting = std::move(done);
    // Cleared before the read starts, so an answer to an earlier request cannot reach this one.
    arrived.reset();
    if (page.read) page.read();
}

void PageClipboard::Arrived(std::optional<std::string> text) {
    if (!waiting) return;
    if (!text) {
        waiting = nullptr;
        return;
    }
    arrived = std::move(text);
}

void PageClipboard::Deliver() {
    if (!waiting || !arrived) return;
    // Taken out first: the answer may start another request.
    auto done = std::move(waiting);
    // A moved-from std::function may still hold something; this makes Waiting false before done
    // runs.
    waiting = nullptr;
    const std::string text = std::move(*arrived);
    arrived.reset();
    done(text);
}

}  // namespace App::Web
