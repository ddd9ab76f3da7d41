/*
 * Pins down the angle conventions of CommonFunc, in degrees, mostly with tables of input and
 * expected result. GetDegreeAbs folds an angle into -180 to 180. GetDegree of a vector and
 * GetVectorFromDegree are inverses that measure from +z towards +x, whereas GetDegree of two
 * points measures from +x towards +y, so headings from the two overloads must not be mixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "core/CommonFunc.h"

namespace gemfall::test {
namespace {

// Used for degrees and for vector components alike. The round trips allow 1e-3 degrees instead,
// since two conversions add up their rounding.
constexpr float kTolerance = 1e-4f;

TEST(CommonFuncTest, GetDegreeAbsFoldsIntoMinus180To180) {
    struct Case {
        float degree;
        float folded;
    };
    // Whole turns are added or removed: 1000.5 - 3 x 360 = -79.5, and 190 - 360 = -170. Both ends
    // of the range exist and the sign of the input picks one: 540 gives 180, -540 gives -180.
    const Case cases[] = {
        {540.0f, 180.0f},  {-190.0f, 170.0f},  {190.0f, -170.0f}, {-540.0f, -180.0f},
        {0.0f, 0.0f},      {360.0f, 0.0f},     {-360.0f, 0.0f},   {720.0f, 0.0f},
        {180.0f, 180.0f},  {-180.0f, -180.0f}, {181.0f, -179.0f}, {-181.0f, 179.0f},
        {45.0f, 45.0f},    {-45.0f, -45.0f},   {405.0f, 45.0f},   {-405.0f, -45.0f},
        {1000.5f, -79.5f}, {359.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_NEAR(CommonFunc::GetDegreeAbs(c.degree), c.folded, kTolerance);
    }
}

TEST(CommonFuncTest, GetDegreeIsTheHeadingFromPlusZTowardsPlusX) {
    struct Case {
        glm::vec3 direction;
        float degree;
    };
    const Case cases[] = {
        {{1, 0, 0}, 90.0f},
        {{0, 0, 1}, 0.0f},
        {{-1, 0, 0}, -90.0f},
        {{1, 0, 1}, 45.0f},
        {{-1, 0, 1}, -45.0f},
        {{1, 0, -1}, 135.0f},
        {{-1, 0, -1}, -135.0f},
        // Only the horizontal part counts, not its length or height.
        {{3, 7, 0}, 90.0f},
        {{0, -2, 5}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        EXPECT_NEAR(CommonFunc::GetDegree(c.direction), c.degree, kTolerance);
    }
    // Straight back is the end of the range, either end.
    EXPECT_NEAR(std::fabs(CommonFunc::GetDegree(glm::vec3(0, 0, -1))), 180.0f, kTolerance);
}

TEST(CommonFuncTest, GetVectorFromDegreeIsTheUnitHorizontalHeading) {
    struct Case {
        float degree;
        glm::vec3 vector;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 1}},    {90.0f, {1, 0, 0}},  {-90.0f, {-1, 0, 0}},
        {180.0f, {0, 0, -1}}, {450.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        const glm::vec3 v = CommonFunc::GetVectorFromDegree(c.degree);
        EXPECT_NEAR(v.x, c.vector.x, kTolerance);
        // Compared exactly, as the height is a plain zero; x and z come out of rounded
        // trigonometry, where the cosine of 90 degrees is not quite zero.
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, c.vector.z, kTolerance);
    }
}

TEST(CommonFuncTest, GetVectorFromDegreeAndGetDegreeRoundTrip) {
    // Runs from -179 to 178. Straight back is left out because it may return as 180 or -180.
    for (int degree = -179; degree <= 179; degree += 7) {
        SCOPED_TRACE(degree);
        const glm::vec3 v = CommonFunc::GetVectorFromDegree(static_cast<float>(degree));
        EXPECT_NEAR(glm::length(v), 1.0f, kTolerance);
        EXPECT_NEAR(CommonFunc::GetDegree(v), static_cast<float>(degree), 1e-3f);
    }
    // Outside the range, the heading comes back folded.
    for (const float degree : {200.0f, 540.0f - 1.0f, -300.0f, 725.0f}) {
        SCOPED_TRACE(degree);
        // 200 comes back as -160, 539 as 179, -300 as 60 and 725 as 5.
        const float back = CommonFunc::GetDegree(CommonFunc::GetVectorFromDegree(degree));
        EXPECT_NEAR(back, CommonFunc::GetDegreeAbs(degree), 1e-3f);
    }
    // And a heading read off a vector gives that vector's direction back.
    const glm::vec3 direction = glm::normalize(glm::vec3(2, 0, -3));
    // This works for a horizontal vector of length 1; a heading carries neither height nor length.
    const glm::vec3 again = CommonFunc::GetVectorFromDegree(CommonFunc::GetDegree(direction));
    EXPECT_NEAR(again.x, direction.x, kTolerance);
    EXPECT_NEAR(again.z, direction.z, kTolerance);
}

TEST(CommonFuncTest, GetDegreeOfTwoScreenPointsIsFromPlusXTowardsPlusY) {
    struct Case {
        glm::vec2 first;
        glm::vec2 second;
        float degree;
    };
    // The second point is subtracted from the first: (5, 5) - (4, 6) = (1, -1), which is -45.
    // Swapping the points turns the result by half a turn, as the pair (0, 0) and (1, 0) shows
    // with 180.
    const Case cases[] = {
        {{1, 0}, {0, 0}, 0.0f},      {{0, 1}, {0, 0}, 90.0f},     {{0, -1}, {0, 0}, -90.0f},
        {{1, 1}, {0, 0}, 45.0f},     {{-1, -1}, {0, 0}, -135.0f}, {{5, 5}, {4, 6}, -45.0f},
        {{10, 20}, {10, 10}, 90.0f}, {{0, 0}, {1, 0}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.first.x << "," << c.first.y << ") - ("
                                        << c.second.x << "," << c.second.y << ")");
        EXPECT_NEAR(CommonFunc::GetDegree(c.first, c.second), c.degree, kTolerance);
    }
}

}  // namespace
}  // namespace gemfall::test
