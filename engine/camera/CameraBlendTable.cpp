/*
 * Picks the blend for a camera change in one pass over the entries, scoring each match by how
 * specific it is.
 */
#include "engine/camera/CameraBlendTable.h"

namespace Engine {

const CameraBlendDefinition* CameraBlendTable::Find(std::string_view fromName, std::string_view toName) const {
    // Ranks: 3 exact pair, 2 any-to-this, 1 this-to-any, 0 any-to-any.
    const CameraBlendDefinition* best = nullptr;
    int bestRank = -1;
    for (const Entry& entry : entries) {
        const bool anyFrom = IsWildcard(entry.fromName);
        const bool anyTo = IsWildcard(entry.toName);
        if (!anyFrom && entry.fromName != fromName) continue;
        if (!anyTo && entry.toName != toName) continue;
        const int rank = (anyTo ? 0 : 2) + (anyFrom ? 0 : 1);
        // No rank beats 3, so the search can end early. The pointer leads into entries, so
        // changing that list can invalidate it.
        if (rank == 3) return &entry.blend;
        if (rank > bestRank) {
            best = &entry.blend;
            bestRank = rank;
        }
    }
    return best;
}

}  // namespace Engine
