#include <gtest/gtest.h>

#include "fuzz/PreferenceFileEntry.h"
#include "tests/support/FuzzInputs.h"
#include "tests/support/SceneFixture.h"

namespace {

// Among them a file whose header claims a schema format SQLite does not know, which once kept the
// store (and so the game) from opening instead of being moved aside.
TEST(PreferenceFileFuzzRegression, CheckedInFilesOpenTakeAWriteAndReopenUnchanged) {
    for (const TestSupport::FuzzInput& input : TestSupport::FuzzInputs("PreferenceFile")) {
        TestSupport::TempDir dir;
        EXPECT_EQ(FuzzEntry::PreferenceFile(input.bytes.data(), input.bytes.size(), dir.Path()), "") << input.name;
    }
}

}  // namespace
