/*
 * Runs the saved-record check on each libFuzzer input and aborts on a non-empty failure text,
 * which the fuzzer records as a crash.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/SavedRecordEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = FuzzEntry::SavedRecord(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "saved record: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
