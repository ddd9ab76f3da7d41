/*
 * Checks the random generator's contract: which bounds can be drawn, what degenerate ranges
 * return, and that a seed fixes the sequence. The state is shared by all static calls, so the
 * tests seed it before drawing.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <limits>
#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace gemfall::test {
namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndReachesEveryValue) {
    // With a fixed seed the 2000 draws are the same in each run, so finding all five values does
    // not depend on luck.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty range and a reversed one both return the first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The widest span does not overflow.
    const int wide =
        Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The span is 4294967295, more than an int can hold, so the subtraction needs a wider or
    // unsigned type.
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    Random::InitState(8);
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(1.5f, 2.5f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
}

TEST(RandomTest, SameSeedSameDraws) {
    const auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<int> draws;
        for (int i = 0; i < 16; ++i) {
            draws.push_back(Random::Range(0, 1000));
        }
        return draws;
    };
    const std::vector<int> first = draw(42);
    EXPECT_EQ(first, draw(42));
    EXPECT_NE(first, draw(43));
    // Relies on draw(43) being the last call that seeded the generator.
    EXPECT_EQ(Random::seed(), 43u);
}

}  // namespace
}  // namespace gemfall::test
