/*
 * Pins the spelling of user codes: numbers in base 34, padded on the left, and a ten-character key
 * built from a moment and a random part.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/core/Random.h"
#include "profile/GenerateUserIndex.h"

namespace gemfall::test {
namespace {

TEST(GenerateUserIndexTest, CodesAreBase34FilledWithZeros) {
    struct Case {
        std::int64_t sn;
        int fill;
        std::string_view code;
    };
    // The digits are A to Z without O, then 1 to 9, so 0 serves only as padding. The fill is a
    // least width: 1156 = 34 * 34 gives three characters despite a fill of 2. A negative number
    // reads as zero.
    const Case cases[] = {
        {0, 2, "0A"},
        {33, 2, "09"},
        {34, 2, "BA"},
        {1155, 2, "99"},
        {1156, 2, "BAA"},
        {0, 0, "A"},
        {14, 1, "P"},
        {24, 1, "Z"},
        {25, 1, "1"},
        {-5, 3, "00A"},
        {34 * 34 * 34, 6, "00BAAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenerateUserIndex::GenAlphabetNumericCode(c.sn, c.fill), c.code)
            << c.sn << " filled to " << c.fill;
    }
}

TEST(GenerateUserIndexTest, RandomKeysStampTheMoment) {
    Random::InitState(7);
    // 2019-01-01 00:00:34.999 UTC: 34 s and 999 ms = 29 * 34 + 13.
    const std::int64_t moment = 1546300800LL * 1000 + 34 * 1000 + 999;
    const std::string key = GenerateUserIndex::GenRandomUserKey(moment);
    ASSERT_EQ(key.size(), 10u);
    // Six characters hold the seconds since the start of 2019, 34 being "BA", and two hold the
    // milliseconds, with 29 as "5" and 13 as "N".
    EXPECT_EQ(key.substr(0, 8), "0000BA5N");
    EXPECT_TRUE(std::regex_match(key.substr(8), std::regex("[A-NP-Z1-9]{2}|0[A-NP-Z1-9]"))) << key;
    EXPECT_TRUE(
        std::regex_match(GenerateUserIndex::GenRandomUserKey(), std::regex("[0A-NP-Z1-9]{10}")));
}

}  // namespace
}  // namespace gemfall::test
