/*
 * Checks the suffix put after a place number, which depends on the number in English.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/Ordinal.h"

namespace gemfall::test {
namespace {

TEST(OrdinalTest, PlacesReadAsEnglishOrdinalsAndInKorean) {
    struct Case {
        int place;
        const char* suffix;
    };
    // 11, 12, 13 and 111 take "th" although they end in 1, 2 or 3, while 21 and 101 go back to
    // "st".
    const std::vector<Case> cases = {{1, "st"},  {2, "nd"},  {3, "rd"},   {4, "th"},
                                     {11, "th"}, {12, "th"}, {13, "th"},  {21, "st"},
                                     {22, "nd"}, {23, "rd"}, {101, "st"}, {111, "th"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ordinal::Suffix(c.place, LanguageType::ENG), c.suffix) << c.place;
    }
    EXPECT_EQ(Ordinal::Suffix(21, LanguageType::KOR), "위");
}

}  // namespace
}  // namespace gemfall::test
