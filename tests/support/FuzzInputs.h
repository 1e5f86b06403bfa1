#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct FuzzInput {
    std::string name;  // folder/file, for the failure message
    std::vector<std::uint8_t> bytes;
};

// The checked-in inputs of one fuzz target: its seeds (fuzz/corpus/<target>) and the inputs that
// once broke it (fuzz/regressions/<target>), in name order. Fails the test when there are none.
std::vector<FuzzInput> FuzzInputs(const std::string& target);

}  // namespace TestSupport
