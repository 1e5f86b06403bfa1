#pragma once

#include <cstddef>

// Counts every heap allocation made through operator new in a benchmark
// binary; a loop's allocations are the difference of two readings. Steady-state
// loops of the engine must allocate nothing.
namespace AllocationCounter {

std::size_t Total();

}  // namespace AllocationCounter
