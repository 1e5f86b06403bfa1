/*
 * Replays each stored "PointerStream" input through its fuzz entry, which answers with an empty
 * string when nothing went wrong.
 */
#include <gtest/gtest.h>

#include "fuzz/PointerStreamEntry.h"
#include "tests/support/FuzzInputs.h"

namespace {

TEST(PointerStreamFuzzRegression, CheckedInStreamsLeaveTheGameWhole) {
    for (const TestSupport::FuzzInput& input : TestSupport::FuzzInputs("PointerStream"))
        EXPECT_EQ(FuzzEntry::PointerStream(input.bytes.data(), input.bytes.size()), "") << input.name;
}

}  // namespace
