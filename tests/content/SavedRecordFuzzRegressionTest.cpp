/*
 * Feeds the stored "SavedRecord" inputs to their fuzz entry; any text that comes back fails under
 * the input's name.
 */
#include <gtest/gtest.h>

#include "fuzz/SavedRecordEntry.h"
#include "tests/support/FuzzInputs.h"

namespace {

TEST(SavedRecordFuzzRegression, CheckedInStoresLoadAndRelaunchEveryShelf) {
    for (const TestSupport::FuzzInput& input : TestSupport::FuzzInputs("SavedRecord"))
        EXPECT_EQ(FuzzEntry::SavedRecord(input.bytes.data(), input.bytes.size()), "") << input.name;
}

}  // namespace
