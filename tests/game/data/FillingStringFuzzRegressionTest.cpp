/*
 * Replays each stored fuzz input through the FillingString fuzz entry, which must answer with an
 * empty string for it.
 */
#include <gtest/gtest.h>

#include "fuzz/FillingStringEntry.h"
#include "tests/support/FuzzInputs.h"

namespace {

TEST(FillingStringFuzzRegression, CheckedInInputsReadAndRoundTrip) {
    for (const TestSupport::FuzzInput& input : TestSupport::FuzzInputs("FillingString"))
        EXPECT_EQ(FuzzEntry::FillingString(input.bytes.data(), input.bytes.size()), "") << input.name;
}

}  // namespace
