/*
 * Plays through the fighter collection as a player would: open it from the lobby, pick a slot,
 * then upgrade, buy or unlock the fighter, and compare the pop-up, the slot and the profile after
 * each step. The fixture's helpers find slots by fighter number and click real buttons, and the
 * profile is the state the tests prepare and check. Most preparation comes before the opening or
 * is followed by another Choose, which brings the detail panel up to date. The last test checks
 * the card gauge's arithmetic alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TableManager.h"
#include "platform/ads/AdFixture.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "ui/InterfaceFixture.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/UIPopupCharacterSelect.h"
#include "ui/popups/UIScrollItem_Character.h"

namespace gemfall::test {
namespace {

// The fighter collection opened from the lobby's button, clicked with the
// mouse, on the shipped tables: fighters 1 and 2 owned from the start, 3 at
// grade 5, 5 for 3000 gold, 7 for 5 advertisements, 8 for 7 login days.
class CharacterSelectTest : public InterfaceTest {
protected:
    CharacterSelectTest() { UseQuickAds(); }
    // The advertisement settings and the audio pause are static and outlive the fixture, so both
    // are reset before another test runs.
    ~CharacterSelectTest() override {
        StandInAdNetwork::Use(AdStandInSettings{});
        AudioListener::SetPause(false);
    }

    UIPopupCharacterSelect& Popup() {
        return *popups_->Pop_CharacterSelect->GetComponent<UIPopupCharacterSelect>();
    }
    bool IsOpen() { return popups_->IsOpen(*popups_->Pop_CharacterSelect); }
    void OpenFromLobby() {
        Click(ui_->GetMainUI()->buttonCharacter->gameObject());
        ASSERT_TRUE(IsOpen());
    }
    // A missing slot is recorded as a failure, and the first slot is returned only because a
    // reference needs an object; the test goes on from there.
    UIScrollItem_Character& Slot(int characterNo) {
        for (const auto& slot : Popup().itemList) {
            if (slot->info.No == characterNo) {
                return *slot;
            }
        }
        ADD_FAILURE() << "no slot of fighter " << characterNo;
        return *Popup().itemList.front();
    }
    // Gives 0 while nothing is selected, so a comparison with a fighter's number fails plainly
    // instead of dereferencing null.
    int Selected() { return Popup().selectItem ? Popup().selectItem->info.No : 0; }
    void Choose(int characterNo) { Click(Slot(characterNo).gameObject()); }
    void CloseGetCharacter() {
        ASSERT_TRUE(popups_->IsOpen(*popups_->Popup_GetCharacter));
        Click(*popups_->Popup_GetCharacter->GetComponent<UIPopup_GetCharacter>()->closeButton);
    }
    // Checks the condition before each frame and once more at the end, so it can succeed without
    // stepping and still sees the result of the last frame. The time is counted in game frames,
    // not real time.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kSecond) && !done(); ++i) {
            Step();
        }
        return done();
    }
    // Clicks the advertisement button, watches the advertisement to its
    // close button and closes it.
    void WatchAd() {
        Click(*Popup().buttonBuyAds);
        ASSERT_TRUE(StepUntil([] { return StandInAdNetwork::Instance().IsShowing(); }, 5.0f));
        Button* close = StandInAdNetwork::Instance().screen().closeButton();
        // The close button exists before it can be used, so the wait is for it to become active in
        // the hierarchy.
        ASSERT_TRUE(StepUntil([close] { return close->gameObject().activeInHierarchy(); }, 5.0f));
        Step();
        Click(close->gameObject());
        // Leaves half a second of frames for the reward to reach the profile and the pop-up before
        // the caller reads them.
        Step(kSecond / 2);
    }
};

TEST_F(CharacterSelectTest, TheLobbysButtonOpensItOnThePlayersFighter) {
    // Chosen before the opening, because the pop-up takes its first selection from the profile.
    Profile().SetCurrentCharacterNo(2);
    OpenFromLobby();
    EXPECT_EQ(Selected(), 2) << "the fighter played, not the lowest number";
    EXPECT_EQ(Profile().GetCurrentCharacterNo(), 2);
    EXPECT_TRUE(Shown(Slot(2).current));
    EXPECT_FALSE(Shown(Slot(1).current));
    // Every fighter of the table has its slot, owned ones in colour.
    EXPECT_EQ(Popup().itemList.size(), TableManager::instance().CharacterList.size());
    EXPECT_TRUE(Slot(1).isMine);
    EXPECT_FALSE(Slot(5).isMine);
    // Tapping an owned fighter makes it the player's; the lobby follows.
    Choose(1);
    EXPECT_EQ(Profile().GetCurrentCharacterNo(), 1);
    EXPECT_TRUE(Shown(Slot(1).current));
    PressBack();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(ui_->GetMainUI()->currentCreateCharacterNo, 1);
}

TEST_F(CharacterSelectTest, AnUpgradeIsPaidOnceAndPlaysOut) {
    // The upgrade costs 100 gold and 2 cards: 150 gold leaves 50 and 3 cards leave 1, which the
    // slot then shows against the next level's need of 4.
    Profile().AddGold(150);
    Profile().AddCharacterCardAmount(1, 3);
    Profile().SetCurrentCharacterNo(1);
    OpenFromLobby();
    EXPECT_EQ(TextOf(Slot(1).CharacterCardAmount), "3/2");
    EXPECT_TRUE(Shown(Slot(1).CharacterUpgradeEnable));
    ASSERT_TRUE(Shown(Popup().buttonUpgrade));
    EXPECT_EQ(TextOf(Popup().nextLv), "2");
    EXPECT_EQ(TextOf(Popup().nextHP), "108");
    EXPECT_EQ(TextOf(Popup().upgradePrice), "100");
    // Two quick presses: one upgrade.
    Popup().OnUpgrade();
    // No frame passes between the two calls, so the second arrives while the first upgrade is
    // still playing and must cost nothing.
    Popup().OnUpgrade();
    EXPECT_TRUE(Popup().IsUpgrading());
    EXPECT_EQ(Profile().GetCharacterInfo(1)->lv, 2);
    EXPECT_EQ(Profile().GetCharacterInfo(1)->amount, 1);
    EXPECT_EQ(Profile().GetGold(), 50);
    EXPECT_EQ(TextOf(Slot(1).txtLv), "2");
    EXPECT_EQ(TextOf(Slot(1).CharacterCardAmount), "1/4") << "toward the next level's need";
    // Level, gold and cards change at once, but the panel's current and next values are read only
    // after the animation has had its second.
    Step(kSecond);
    EXPECT_FALSE(Popup().IsUpgrading());
    EXPECT_EQ(TextOf(Popup().currentLv), "2");
    EXPECT_EQ(TextOf(Popup().currentHP), "108");
    EXPECT_EQ(TextOf(Popup().nextLv), "3");
    EXPECT_TRUE(Shown(Popup().buttonUpgradeDisable)) << "gold and cards short now";
}

TEST_F(CharacterSelectTest, AtTheTopLevelTheSlotSaysMax) {
    // Level 10 has no next level, so the slot shows MAX in place of a need and a full gauge,
    // however many cards are held.
    Profile().SetCharacterLv(2, 10);
    Profile().AddCharacterCardAmount(2, 7);
    OpenFromLobby();
    EXPECT_EQ(TextOf(Slot(2).CharacterCardAmount), "7/MAX");
    EXPECT_FLOAT_EQ(Slot(2).CharacterLvup->value(), 100.0f);
    EXPECT_FALSE(Shown(Slot(2).CharacterUpgradeEnable));
    Choose(2);
    EXPECT_TRUE(Shown(Popup().buttonUpgradeMax));
    EXPECT_FALSE(Shown(Popup().buttonUpgrade));
    EXPECT_TRUE(Shown(Popup().CurrentInfo));
    EXPECT_EQ(TextOf(Popup().currentLv2), "10");
}

TEST_F(CharacterSelectTest, AFighterOfGoldIsBoughtWhenTheGoldIsThere) {
    OpenFromLobby();
    Choose(5);
    EXPECT_EQ(Profile().GetCurrentCharacterNo(), 1) << "a fighter not owned is not taken";
    EXPECT_TRUE(Shown(Popup().buttonBuyDisable));
    EXPECT_FALSE(Shown(Popup().buttonBuy));
    EXPECT_EQ(TextOf(Slot(5).lockText), "3000");
    Profile().AddGold(3200);
    // Choosing the fighter again makes the panel weigh the new gold against the price; the
    // purchase then leaves 3200 - 3000 = 200.
    Choose(5);
    ASSERT_TRUE(Shown(Popup().buttonBuy));
    EXPECT_EQ(TextOf(Popup().buttonBuyText), "3000");
    Click(*Popup().buttonBuy);
    EXPECT_EQ(Profile().GetGold(), 200);
    EXPECT_TRUE(Slot(5).isMine);
    EXPECT_FALSE(Shown(Popup().buttonBuy));
    EXPECT_TRUE(Shown(Popup().UpgradeInfo));
    CloseGetCharacter();
    EXPECT_TRUE(IsOpen());
}

TEST_F(CharacterSelectTest, AFighterOfAdvertisementsCountsEachWatchedOne) {
    // Created before the first advertisement, so that its start and finish entries are caught.
    const LogCapture log;
    OpenFromLobby();
    Choose(7);
    ASSERT_TRUE(Shown(Popup().buttonBuyAds));
    EXPECT_EQ(TextOf(Popup().buyAdsCount), "0/5");
    // Four advertisements are counted here, 1/5 to 4/5. The fifth is watched after the loop
    // because it unlocks the fighter and takes the button away, leaving no count to read.
    for (int watched = 1; watched < 5; ++watched) {
        WatchAd();
        EXPECT_EQ(TextOf(Popup().buyAdsCount), std::to_string(watched) + "/5");
        EXPECT_EQ(TextOf(Slot(7).lockText), std::to_string(watched) + "/5");
    }
    EXPECT_TRUE(log.Contains("Analytics: Ads_CharacterStart"));
    EXPECT_TRUE(log.Contains("Analytics: Ads_CharacterFinish"));
    EXPECT_FALSE(Slot(7).isMine);
    WatchAd();
    EXPECT_TRUE(Slot(7).isMine);
    EXPECT_FALSE(Shown(Popup().buttonBuyAds));
    CloseGetCharacter();
}

TEST_F(CharacterSelectTest, FightersOfAGradeAndOfLoginDaysShowTheirWayAndJoinOnTime) {
    OpenFromLobby();
    Choose(3);
    EXPECT_TRUE(Shown(Popup().UnlockInfo));
    EXPECT_FALSE(Shown(Popup().buttonBuyAds) || Shown(Popup().buttonBuy) ||
                 Shown(Popup().buttonBuyDisable));
    EXPECT_EQ(TextOf(Popup().UnlockLoginDesc), "Unlocks at level 5");
    EXPECT_EQ(TextOf(Popup().unlockProgress), "1/5");
    Choose(8);
    // The panel counts down and the slot counts up: on the first login day of seven, 7 - 1 = 6 are
    // left while the slot says 1/7.
    EXPECT_EQ(TextOf(Popup().UnlockLoginDesc), "Login days left: 6");
    EXPECT_EQ(TextOf(Slot(8).lockText), "1/7");

    // Past the price the count never goes below none, and the game's
    // unlock check adds the fighter.
    Profile().userEtcInfo.loginDay = 9;
    Choose(8);
    EXPECT_EQ(TextOf(Popup().UnlockLoginDesc), "Login days left: 0");
    Profile().userEtcInfo.loginDay = 7;
    // The order matters: experience first, then the grade raised from it, and only then the unlock
    // check, which reads the profile as it stands.
    Profile().AddExp(TableManager::instance().GetGradeExp(5));
    Profile().UpgradeGrade();
    GameManager::CheckUnlockCharacter(Profile());
    EXPECT_NE(Profile().GetCharacterInfo(8), nullptr);
    EXPECT_NE(Profile().GetCharacterInfo(3), nullptr);
    // Closed and opened again so that the slots are read after the profile gained both fighters.
    PressBack();
    OpenFromLobby();
    EXPECT_TRUE(Slot(8).isMine && Slot(3).isMine);
}

TEST(CharacterSlotTest, TheCardGaugeIsGuardedAgainstALevelNeedingNoCards) {
    struct Case {
        int amount;
        int need;
        float gauge;
    };
    // One card of 4 is 25 percent; 9 of 4 is held at 100 and -3 of 4 at 0. A need of 0 or less
    // counts as met and gives 100 without a division.
    for (const Case& c : {Case{0, 0, 100.0f}, Case{5, 0, 100.0f}, Case{1, 4, 25.0f},
                          Case{9, 4, 100.0f}, Case{-3, 4, 0.0f}, Case{3, -1, 100.0f}}) {
        EXPECT_FLOAT_EQ(UIScrollItem_Character::CardGauge(c.amount, c.need), c.gauge)
            << c.amount << "/" << c.need;
    }
}

}  // namespace
}  // namespace gemfall::test
