#pragma once

#include <string_view>

#include "engine/anim/StringToHash.h"

namespace Engine {

// A snapshot of one state as an animator plays it. `name` points into the
// controller, which outlives every animator that plays it.
struct AnimatorStateInfo {
    int index = -1;  // the state's index in its controller; -1: no state
    std::string_view name;
    AnimHash nameHash = 0;
    float normalizedTime = 0.0f;  // passes played: 0.5 halfway through the first, 2.25 a quarter into the third
    float length = 0.0f;          // seconds of one pass (1 for a state without a clip)
    float speed = 0.0f;           // the state's playback speed now, parameter and animator speed included
    bool loop = false;

    bool IsName(std::string_view stateName) const { return index >= 0 && name == stateName; }
};

}  // namespace Engine
