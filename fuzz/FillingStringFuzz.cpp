/*
 * Runs the filling string checks on fuzzer input and aborts on failure, so libFuzzer records a
 * crash.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FillingStringEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = FuzzEntry::FillingString(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "filling string: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
