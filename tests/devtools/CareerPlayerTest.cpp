/*
 * Checks what an automated player does with its profile between matches, and how it tallies the
 * stages it plays. Each test takes a profile from Start(), makes one change to it and compares the
 * profile, the chosen stage or the record afterwards. SpendBetweenMatches handles both upgrades
 * and chests, so the chest test starts with no gold and no cards, which leaves the keys as the
 * only thing to spend.
 */
#include <gtest/gtest.h>

#include "devtools/CareerPlayer.h"
#include "profile/ProfileFixture.h"

namespace gemfall::test {
namespace {

using CareerPlayerTest = ProfileTest;

// A character without a record in the profile counts as zero cards, so callers can add and
// subtract the result without a null check.
int Cards(const UserDataManager& profile, int no) {
    const UserCharacterInfo* info = profile.GetCharacterInfo(no);
    return info != nullptr ? info->amount : 0;
}

TEST_F(CareerPlayerTest, UpgradesTheFighterPlayedWhileGoldAndCardsPay) {
    // Raven's levels 2 and 3 cost 100 gold and 2 cards, then 200 and 4.
    struct Case {
        const char* name;
        int gold;
        int cards;
        int level;
        int goldLeft;
        int cardsLeft;
    };
    // With 6 cards the fighter pays 100 gold and 2 cards, then 200 and 4, ending with 700 gold and
    // none left. With 5 cards it stops after the first level, because the 3 left do not cover 4.
    const Case cases[] = {
        {"cards short", 1000, 1, 1, 1000, 1},
        {"gold short", 50, 10, 1, 50, 10},
        {"one level", 1000, 5, 2, 900, 3},
        {"two levels", 1000, 6, 3, 700, 0},
    };
    UserDataManager& profile = Start();
    const int no = profile.GetCurrentCharacterNo();
    ASSERT_NE(profile.GetCharacterInfo(no), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one profile, so level, cards and gold are all set again here. Cards
        // change by a difference: going from 10 to 5 adds -5.
        profile.SetCharacterLv(no, 1);
        profile.AddCharacterCardAmount(no, c.cards - Cards(profile, no));
        // Spending the whole balance first makes the next line set the gold instead of adding to
        // the last case's rest.
        profile.UseGold(profile.GetGold());
        profile.AddGold(c.gold);
        CareerPlayer::SpendBetweenMatches(profile, tables);
        EXPECT_EQ(profile.GetCharacterInfo(no)->lv, c.level);
        EXPECT_EQ(profile.GetGold(), c.goldLeft);
        EXPECT_EQ(Cards(profile, no), c.cardsLeft);
    }
}

TEST_F(CareerPlayerTest, OpensAFullChestTakingTheFreePicksAndTheAdvertisementsOne) {
    UserDataManager& profile = Start();
    const TableChestInfo* chest = tables.GetChestInfo(profile.GetChestStep());
    ASSERT_NE(chest, nullptr);
    // Gold and the cards of every character are summed into one number, so the check holds
    // whichever kind of reward a pick gives.
    const auto wealth = [&] {
        int sum = profile.GetGold();
        for (const int no : profile.GetUserCharacterNoList()) {
            sum += Cards(profile, no);
        }
        return sum;
    };
    profile.AddKey(chest->needKey - 1);
    CareerPlayer::SpendBetweenMatches(profile, tables);
    EXPECT_EQ(profile.GetChestStep(), chest->chestStep) << "a chest short of keys stays shut";
    EXPECT_EQ(wealth(), 0);

    // One key short plus three makes two more than needed, which is what must remain after the
    // opening.
    profile.AddKey(3);
    CareerPlayer::SpendBetweenMatches(profile, tables);
    EXPECT_EQ(profile.GetKey(), 2) << "the keys above the need are kept";
    EXPECT_EQ(profile.GetChestStep(), chest->chestStep + 1);
    // Two rewards at the least, of a chest whose smallest is 2 cards.
    EXPECT_GE(wealth(), 4);
}

TEST_F(CareerPlayerTest, PlaysTheFurthestOpenStageAndCountsTriesUpToTheFirstClear) {
    UserDataManager& profile = Start();
    EXPECT_EQ(CareerPlayer::NextStage(profile, tables), 1);
    profile.SetCurrentStageNo(4);
    EXPECT_EQ(CareerPlayer::NextStage(profile, tables), 4);
    // Stages 9 and 10 cannot be chosen: the last open one is played again.
    profile.SetCurrentStageNo(9);
    EXPECT_EQ(CareerPlayer::NextStage(profile, tables), 8);

    CareerPlayer career;
    career.Arrive(2, profile);
    career.Played(2, false, {100.0, 40.0}, 0, 0);
    career.Arrive(2, profile);
    career.Played(2, true, {90.0, 120.0}, 0, 1);
    // If this replay counted, there would be 3 tries, 5 step times, 1 timed out step and 2 steps
    // past the last shrink.
    career.Played(2, false, {600.0}, 1, 1);
    const CareerPlayer::StageRecord& stage = career.GetStages().at(2);
    EXPECT_EQ(stage.tries, 2);
    EXPECT_TRUE(stage.cleared);
    EXPECT_EQ(stage.stepSeconds.size(), 4u) << "a replay after the clear is not counted";
    EXPECT_EQ(stage.timedOutSteps, 0);
    EXPECT_EQ(stage.pastLastShrinkSteps, 1);
    const std::string report = career.Report(false, 7, 2, true, 0, 1);
    EXPECT_NE(report.find("50.0%"), std::string::npos) << report;
}

}  // namespace
}  // namespace gemfall::test
