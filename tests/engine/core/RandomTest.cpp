/*
 * Checks that seeded random sequences repeat and keep within their ranges, and that floats print
 * without needless digits.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace {

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Engine::Random a(7), b(7), c(8);
    bool differs = false;
    int seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        const int va = a.Range(-2, 3);
        EXPECT_EQ(va, b.Range(-2, 3));
        differs |= va != c.Range(-2, 3);
        ASSERT_GE(va, -2);
        ASSERT_LT(va, 3);
        ++seen[va + 2];
        const float f = a.Range(0.5f, 1.5f);
        // b makes each draw that a makes, with the results thrown away, since one missed draw
        // would put the two out of step and fail the next comparison.
        b.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
        ASSERT_LE(glm::length(a.InsideUnitCircle()), 1.0f);
        b.InsideUnitSphere();
        b.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    // 2000 draws over five values average 400 each, so a bound of 300 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 300) << "every value of the range comes up";
    EXPECT_EQ(a.Range(4, 4), 4) << "an empty range gives its minimum";
}

TEST(Format, ShortestFloatText) {
    EXPECT_EQ(Engine::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(Engine::FormatFloat(3.0f), "3");
    EXPECT_EQ(Engine::FormatFloat(-2.5f), "-2.5");
    EXPECT_EQ(Engine::FormatFloat(1.0f / 3.0f), "0.33333334");
}

}  // namespace
