/*
 * Plays fuzzer input as pointer events in a new game scene and aborts when a check fails.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/PointerStreamEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = FuzzEntry::PointerStream(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "pointer stream: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
