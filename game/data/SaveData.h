#pragma once

#include <string>
#include <vector>

#include "game/data/IndexPair.h"

namespace Fireworks {

// A finished firework: the tube's catalogue position, one filling string per
// filling step, the cap's catalogue position. Shared by reference between the
// storage place that holds it and the launch stage.
class SaveData {
public:
    SaveData() = default;
    SaveData(IndexPair tube, std::vector<std::string> fillingStrings, IndexPair cap)
        : tubeIndex(tube), fillings(std::move(fillingStrings)), capIndex(cap) {}

    // Group -1: no firework (an empty storage place).
    IndexPair tubeIndex;
    std::vector<std::string> fillings;
    // Group -1 (or any negative group): the model's own cap.
    IndexPair capIndex;

    bool IsEmpty() const { return tubeIndex.group == -1; }
};

}  // namespace Fireworks
