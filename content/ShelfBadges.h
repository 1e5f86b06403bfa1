#pragma once

namespace Fireworks {
class StageStorageScreen;
}

namespace Fireworks::Content {

struct ContentAssets;

// On each shelf slot, a badge of what its firework does: one burst-shape
// icon per filling, ringed in that filling's burst colour. And a sale that
// shows: the sold firework hops, spins and shrinks away before it is gone.
// Call once the stage's places and their shelf views exist.
void AddShelfBadges(StageStorageScreen& stage);

}  // namespace Fireworks::Content
