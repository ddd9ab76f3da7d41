/*
 * Checks the lobby's level badge: the grade, the experience within it, the shield and stars, and
 * the animated gain after a match. SetInfo writes a state at once, whereas ShowGetExp starts from
 * the old state, fills the gauge over several frames and ends on what the profile holds. The
 * profile therefore has to be brought up to date before ShowGetExp is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "platform/ui/Image.h"
#include "ui/UIConfig.h"

namespace gemfall::test {
namespace {

class UIUserLvTest : public LobbyTest {
protected:
    float Fill() const { return level_->expGauge->fillAmount; }
    // The badge shows shield `tier` and `stars` stars.
    void ExpectBadge(int tier, int stars) const {
        const UIConfig& config = *UIConfig::instance();
        // Shields are indexed from 0 but stars are counted from 1, hence the - 1. The cases below
        // fit five grades to a shield: grade 7 gives (7 - 1) / 5 = shield 1 and (7 - 1) % 5 + 1 =
        // 2 stars.
        EXPECT_EQ(level_->LevelGrade->sprite.texture, config.gradeIcon[tier].texture) << "shield";
        EXPECT_EQ(level_->LevelGradeSub->sprite.texture, config.gradeSubIcon[stars - 1].texture)
            << "stars";
    }
};

// The grades of the shipped table begin at 0, 100, 250, ... 1350 (7), 1750
// (8), and the last, 50, at 63700.
TEST_F(UIUserLvTest, TheBadgeShowsTheGradeAndHowFarIntoItTheExperienceIs) {
    struct Case {
        int grade;
        int exp;
        std::string gradeText;
        std::string expText;
        float fill;
        int tier;
        int stars;
    };
    // Experience is shown relative to the grade's start: 1400 in grade 7 is 1400 - 1350 = 50 of
    // 1750 - 1350 = 400. Grade 50 has no next one, so 64000 - 63700 = 300 stands against MAX with
    // a full gauge. Grade 0 is shown as grade 1.
    const Case cases[] = {
        {0, 50, "1", "50/100", 0.5f, 0, 1},
        {2, 135, "2", "35/150", 35.0f / 150.0f, 0, 2},
        {7, 1400, "7", "50/400", 50.0f / 400.0f, 1, 2},
        {50, 64000, "50", "300/MAX", 1.0f, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        Profile().userData.grade = c.grade;
        Profile().userData.exp = c.exp;
        level_->SetInfo(c.grade, c.exp);
        EXPECT_EQ(TextOf(level_->gradeText), c.gradeText);
        EXPECT_EQ(TextOf(level_->expText), c.expText);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
        ExpectBadge(c.tier, c.stars);
    }
}

// 50 into grade 1, then 300 won: grade 2 (100..250) and grade 3 (250..450)
// are both reached during the second's fill, and the profile holds 350.
TEST_F(UIUserLvTest, AGainAcrossTwoGradesShowsEachGradeInTurnAndEndsOnTheProfile) {
    Profile().userData.exp = 50;
    Profile().UpgradeGrade();
    level_->SetInfo(Profile().GetGrade(), Profile().GetExp());
    Profile().AddExp(300);
    Profile().UpgradeGrade();
    ASSERT_EQ(Profile().GetGrade(), 3);

    int finished = 0;
    // The call gets the state before the gain, grade 1 with 50, although the profile already
    // stands at grade 3 with 350.
    level_->ShowGetExp(1, 50, 300, [&finished] { ++finished; });
    std::vector<std::string> grades{TextOf(level_->gradeText)};
    // The gauge's fill when a grade is reached, and a frame later.
    std::vector<std::pair<float, float>> crossings;
    bool crossed = false;
    bool soundDuringFill = false;
    // The loop ends two frames before the fill does, so the callback must not have run by then.
    for (int frame = 0; frame < Frames(UIUserLv::kFillSeconds) - 2; ++frame) {
        Step();
        soundDuringFill = soundDuringFill || level_->sound->isPlaying();
        // This has to come before crossed is set anew: it reads the gauge one frame after the last
        // crossing. A crossing with no frame after it would keep -1 and fail the check below.
        if (crossed) {
            crossings.back().second = Fill();
        }
        crossed = TextOf(level_->gradeText) != grades.back();
        if (crossed) {
            grades.push_back(TextOf(level_->gradeText));
            crossings.emplace_back(Fill(), -1.0f);
        }
    }
    EXPECT_EQ(grades, (std::vector<std::string>{"1", "2", "3"}));
    // Full when a grade is reached, then from empty again in the next.
    for (const auto& [atCrossing, after] : crossings) {
        EXPECT_FLOAT_EQ(atCrossing, 1.0f);
        EXPECT_GE(after, 0.0f);
        EXPECT_LT(after, 0.05f);
    }
    EXPECT_TRUE(soundDuringFill);
    EXPECT_EQ(finished, 0);

    // This passes the end of the fill, which the loop left two frames away. The profile's 350 are
    // 100 into grade 3, which spans 250 to 450, so the gauge is at 100 / 200.
    Step(Frames(0.1f));
    EXPECT_EQ(TextOf(level_->gradeText), "3");
    EXPECT_EQ(TextOf(level_->expText), "100/200");
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(finished, 0) << "the final values stand a moment before the end";
    Step(Frames(UIUserLv::kFinishWait));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(level_->sound->isPlaying());
}

// Whoever waits on the gain always hears of it: the result's play-out goes
// on from there.
TEST_F(UIUserLvTest, AtTheTopGradeOrOffScreenTheFillEndsAtOnce) {
    struct Case {
        const char* name;
        int grade;
        int exp;
        bool onScreen;
        int finished;
        std::string expText;
    };
    const Case cases[] = {
        {"top grade", 50, 63800, true, 1, "100/MAX"},
        {"badge hidden", 1, 0, false, 1, "0/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().userData.grade = c.grade;
        Profile().userData.exp = c.exp;
        level_->SetInfo(c.grade, c.exp);
        level_->gameObject().SetActive(c.onScreen);
        int finished = 0;
        level_->ShowGetExp(c.grade, c.exp, 40, [&finished] { ++finished; });
        // No frame has run yet, so the callback must have come from inside ShowGetExp.
        EXPECT_EQ(finished, c.finished);
        Step(Frames(2.0f));
        // Two seconds later the count must be unchanged: the callback may not run a second time.
        EXPECT_EQ(finished, c.finished);
        // The profile is not given the 40, so the text stays at the profile's own 63800 - 63700 =
        // 100, or 0 for the hidden badge.
        EXPECT_EQ(TextOf(level_->expText), c.expText);
        level_->gameObject().SetActive(true);
    }
}

}  // namespace
}  // namespace gemfall::test
