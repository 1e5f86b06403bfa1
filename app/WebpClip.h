#pragma once

#include <atomic>
#include <string>

namespace App {

class ClipFrames;

// Codes the frames, oldest first, as a looping animated WebP of fps frames a
// second (lossy, at a quality that keeps sparks sharp on a phone). progress,
// when given, climbs from 0 to 1 as frames are coded; it may be read from
// another thread. False with the reason in error when there are no frames or
// the coder fails.
bool EncodeWebpAnimation(const ClipFrames& frames, int fps, std::string* webp, std::string* error,
                         std::atomic<float>* progress = nullptr);

}  // namespace App
