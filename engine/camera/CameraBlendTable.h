#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/CameraBlendDefinition.h"

namespace Engine {

// Blends for particular changes of camera, named by the virtual cameras'
// object names. ANY_CAMERA (or an empty name) on either side matches any camera.
struct CameraBlendTable {
    static constexpr std::string_view ANY_CAMERA = "**ANY CAMERA**";

    struct Entry {
        std::string fromName;
        std::string toName;
        CameraBlendDefinition blend;
    };

    std::vector<Entry> entries;  // empty by default

    // The blend for going from fromName to toName, or nullptr when no entry
    // matches. The most specific entry wins: the exact pair, then any camera
    // to toName, then fromName to any camera, then any to any; among entries
    // equally specific, the first in the list.
    const CameraBlendDefinition* Find(std::string_view fromName, std::string_view toName) const;

    static bool IsWildcard(std::string_view name) { return name.empty() || name == ANY_CAMERA; }
};

}  // namespace Engine
