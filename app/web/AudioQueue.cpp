#include "app/web/AudioQueue.h"

#include <algorithm>

namespace App::Web {

void AudioQueue::Played(std::int64_t framesPlayed) {
    // The worklet cannot play what it was never sent; a report past that is a stale or foreign count.
    played = std::clamp(framesPlayed, played, sent);
}

int AudioQueue::FramesWanted() const {
    const std::int64_t missing = LeadFrames() - Queued();
    return missing > 0 ? static_cast<int>(missing) : 0;
}

}  // namespace App::Web
