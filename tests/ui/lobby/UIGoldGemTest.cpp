/*
 * Checks how the lobby's gold counter, its notice, sparks and sound react to a change of gold, on
 * screen and hidden. Each test changes the profile's gold first and then passes the same signed
 * amount to RefreshGold, so that the profile already holds the total the counter has to end on.
 * Frames are stepped by hand to reach each moment to check.
 */
#include <gtest/gtest.h>

#include <string>

#include "LobbyFixture.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/match/UINumericChange.h"

namespace gemfall::test {
namespace {

class UIGoldGemTest : public LobbyTest {
protected:
    std::string Counter() const { return gold_->Text_Gold->textField->text(); }
    bool Sparks() const {
        return gold_->Get_GoldEffect->gameObject().activeInHierarchy() &&
               gold_->Get_GoldEffect->isPlaying();
    }
    bool Sounds() const { return gold_->sound->isPlaying(); }
};

TEST_F(UIGoldGemTest, AChangeShowsItsNoticeForFiveSecondsAndOnlyAGainSparksAndSounds) {
    struct Case {
        int change;
        std::string notice;
        bool sparksAndSound;
    };
    const Case cases[] = {{100, "+100", true}, {-50, "-50", false}, {50, "+50", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = Profile().GetGold();
        if (c.change > 0) {
            Profile().AddGold(c.change);
        } else {
            // UseGold takes a positive amount, so -50 becomes 50; the 100 added by the case before
            // covers it.
            ASSERT_TRUE(Profile().UseGold(-c.change));
        }
        gold_->RefreshGold(c.change);
        EXPECT_TRUE(Shown(gold_->AddGold));
        EXPECT_EQ(TextOf(gold_->Text_AddGold), c.notice);
        EXPECT_EQ(Sparks(), c.sparksAndSound);
        EXPECT_EQ(Sounds(), c.sparksAndSound);
        // The counter counts from the old amount to the profile's.
        Step();
        // One frame in, the text must still differ from the total, or the counter would have
        // jumped instead of counting.
        EXPECT_NE(Counter(), std::to_string(before + c.change));
        Step(Frames(UINumericChange::kCountTime));
        EXPECT_EQ(Counter(), std::to_string(before + c.change));

        // These waits come on top of the counting time already stepped.
        Step(Frames(UIGoldGem::kNoticeSeconds - 0.5f));
        EXPECT_TRUE(Shown(gold_->AddGold));
        Step(Frames(0.6f));
        EXPECT_FALSE(Shown(gold_->AddGold));
        EXPECT_FALSE(Sparks());
    }
}

TEST_F(UIGoldGemTest, OffScreenTheCounterWritesAtOnceAndItsNoticeIsGoneWhenItComesBack) {
    ui_->GetGlobalUI()->ShowGoldGem(false);
    Profile().AddGold(70);
    gold_->RefreshGold(70);
    // No frame is stepped between the call and this check, so the hidden counter must be right as
    // soon as RefreshGold returns.
    EXPECT_EQ(Counter(), std::to_string(Profile().GetGold()));
    EXPECT_FALSE(Sounds());
    ui_->GetGlobalUI()->ShowGoldGem(true);
    EXPECT_FALSE(Shown(gold_->AddGold));
    EXPECT_FALSE(Sparks());
    EXPECT_TRUE(Shown(gold_->Gold));
}

}  // namespace
}  // namespace gemfall::test
