/*
 * Drives the interface from the lobby into matches and back, by clicks, keys and direct calls, one
 * frame at a time. The stage list tests set the profile, open the pop-up and look at its slots;
 * the longer tests change the arenas or the profile first, start a stage, run frames until a
 * pop-up appears and then check what reached the profile. Lobby, match and profile are shared
 * singletons, so starting values have to be read before the match. A click uses the last layout,
 * so a newly opened pop-up needs a frame before it is clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BrainBuilder.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Transform.h"
#include "platform/input/InputState.h"
#include "ui/InterfaceFixture.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/popups/UIItem_ChestReward.h"
#include "ui/popups/UIPopup_ChestOpen.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_StageSelect.h"
#include "ui/popups/UIScrollItem_ResultCharacter.h"
#include "ui/popups/UIScrollItem_Stage.h"

namespace gemfall::test {
namespace {

class StageSelectTest : public InterfaceTest {
protected:
    UIPopup_StageSelect& Popup() { return *popups_->Pop_StageSelect->GetComponent<UIPopup_StageSelect>(); }
    // Finds the slot by its stage number, not by its place in the list. A miss is recorded as a
    // failure but does not stop the test, so the first slot is returned to keep the reference
    // valid; the list must not be empty.
    UIScrollItem_Stage& Slot(int stageNo) {
        for (const ObjectRef<UIScrollItem_Stage>& slot : Popup().itemList) {
            if (slot->info.StageNo == stageNo) {
                return *slot;
            }
        }
        ADD_FAILURE() << "no slot for stage " << stageNo;
        return *Popup().itemList.front();
    }
    struct Look {
        bool lock;
        bool comingSoon;
        bool hint;
        std::string progress;
    };
    Look LookOf(int stageNo) {
        UIScrollItem_Stage& slot = Slot(stageNo);
        return {Shown(slot.Lock), Shown(slot.comingSoon),
                slot.unlockConditionDesc && slot.unlockConditionDesc->gameObject().activeSelf(),
                TextOf(slot.stepInfo)};
    }
};

TEST_F(StageSelectTest, SlotsShowWhatTheProfileHasReached) {
    // The first two numbers go into the profile, the third picks the slot to look at. {2, 1, 3}
    // puts the player on stage 2, so stage 3 is locked with a hint; {10, 0, 9} has the player past
    // stage 9, which still shows as coming and without a hint.
    struct Case {
        int currentStage;
        int currentStep;
        int stageNo;
        Look look;
    };
    // Stage 2 has two steps; stage 9 is not open yet.
    const std::vector<Case> cases = {
        {2, 1, 1, {false, false, false, ""}},
        {2, 1, 2, {false, false, false, "1/2"}},
        {2, 1, 3, {true, false, true, ""}},
        {2, 1, 9, {true, true, false, ""}},
        {10, 0, 9, {true, true, false, ""}},
        {10, 0, 8, {false, false, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stageNo) + " at " +
                     std::to_string(c.currentStage) + "/" + std::to_string(c.currentStep));
        Profile().SetCurrentStageNo(c.currentStage);
        Profile().SetCurrentStageStep(c.currentStep);
        // Opened after the profile is set and read with no frame in between, so opening has to
        // fill the slots at once. Closing it at the end of the pass makes the next case open it
        // afresh.
        popups_->OpenPopup_SelectStage();
        const Look look = LookOf(c.stageNo);
        EXPECT_EQ(look.lock, c.look.lock);
        EXPECT_EQ(look.comingSoon, c.look.comingSoon);
        EXPECT_EQ(look.hint, c.look.hint);
        EXPECT_EQ(look.progress, c.look.progress);
        popups_->ClosePopup(false);
    }
}

TEST_F(StageSelectTest, ALockedOrComingStageIgnoresTapsAndAnOpenOneStartsAtStepOne) {
    Profile().SetCurrentStageNo(2);
    Profile().SetCurrentStageStep(1);
    ui_->GetMainUI()->OnSelectStage();
    Step();
    // Stage 3 is locked because the profile is on stage 2, and stage 9 because it is not open yet.
    // The pop-up must stay up after both taps, or the tap on stage 2 below would have nothing to
    // hit.
    for (const int stageNo : {3, 9}) {
        Click(Slot(stageNo).gameObject());
        EXPECT_TRUE(Popup().gameObject().activeSelf()) << "stage " << stageNo;
    }
    Click(Slot(2).gameObject());
    EXPECT_FALSE(Popup().gameObject().activeSelf());
    const GamePlayManager& match = *GamePlayManager::instance();
    EXPECT_EQ(match.currentStageNo, 2);
    EXPECT_EQ(match.currentStageStep, 1) << "whatever step the profile stored";
    EXPECT_FALSE(ui_->IsLobby());
}

// From the lobby through a whole stage, its result and the chest it fills,
// and back, with the rewards in the profile: the player's fighter, steered
// by a bot brain and untouchable, outlasts the bots while the battle area
// closes in fast.
TEST_F(InterfaceTest, ALobbyToStageToLobbyLoopPaysTheRewardsIntoTheProfile) {
    // Has to come before the stage is started. Entries without an arena or a StageInfo are passed
    // over.
    for (const ObjectRef<GameObject>& arena : StageList::instance()->stageList) {
        if (StageInfo* info = arena ? arena->GetComponent<StageInfo>() : nullptr) {
            info->battleAreaStartTime = 2.0f;
            info->battleAreaSpeed = 8.0f;
            info->finishBattleAreaSize = -1.0f;
        }
    }
    // One key short of the first chest: the stage fills it.
    const int need = TableManager::instance().GetChestInfo(Profile().GetChestStep())->needKey;
    // AddKey is given the difference, so the profile ends one short whatever it held: with a need
    // of 10 and 4 keys held it adds 5, making 9.
    Profile().AddKey(need - 1 - Profile().GetKey());
    // Read after the top-up, so the single key the stage pays shows as keys + 1 at the end.
    const int gold = Profile().GetGold();
    const int keys = Profile().GetKey();
    const int exp = Profile().GetExp();
    ASSERT_TRUE(ui_->IsLobby());

    ui_->GetMainUI()->OnSelectStage();
    Step();
    auto& stages = *popups_->Pop_StageSelect->GetComponent<UIPopup_StageSelect>();
    Click(stages.itemList.front()->gameObject());
    ASSERT_FALSE(ui_->IsLobby());
    GamePlayManager& match = *GamePlayManager::instance();
    PlayCharacter& player = *match.GetMyCharacter();
    ASSERT_TRUE(BrainBuilder::AttachBrain(player, 1));

    GameObject& result = *popups_->Pop_GameResult;
    // At most 9000 frames, so a match that never ends fails at the check below instead of hanging
    // the run.
    for (int i = 0; i < 60 * 150 && !result.activeSelf(); ++i) {
        if (match.GetCurrentState() == GamePlayState::play) {
            // Set again before every frame of play, so the fight does not depend on the flag
            // lasting from one frame to the next.
            player.immortal = true;
        }
        Step();
    }
    ASSERT_TRUE(result.activeSelf()) << "the stage ended with its result";
    EXPECT_EQ(match.gameResultInfo.rank, 1);
    auto& shown = *result.GetComponent<UIPopupGameResult>();
    // Every fighter of the step has its place, the winner first.
    const std::vector<GameResultCharacterInfo>& places = match.gameResultInfo.places;
    // Stops the test on a wrong count, because front() and the loop below read the list.
    ASSERT_EQ(static_cast<int>(places.size()), match.gameInfo.totalPlayerCount);
    EXPECT_TRUE(places.front().isMe);
    // The rank must be the index plus one, so the third entry has rank 3. That proves the order
    // and rules out shared or missing ranks.
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].rank, static_cast<int>(i) + 1) << places[i].name;
    }
    EXPECT_EQ(TextOf(shown.rankRows.front()->name), places.front().name);
    // PlayOut closes the level-up and new-fighter pop-ups on its way and returns false if the
    // result's buttons are still not enabled after 1200 frames. The profile is compared only after
    // it.
    ASSERT_TRUE(PlayOut(shown)) << "the rewards were played out";
    const GameResultInfo& paid = match.gameResultInfo;
    EXPECT_EQ(Profile().GetGold(), gold + paid.gold);
    // The equality above would also hold for a stage that paid nothing; this check rules that out.
    EXPECT_GT(Profile().GetGold(), gold);
    EXPECT_GT(Profile().GetExp(), exp);
    EXPECT_EQ(paid.keyAmount, 1) << "keys only up to the chest's need";
    EXPECT_EQ(Profile().GetKey(), keys + 1);

    // The full chest opens over the result; its free picks taken, Skip.
    ASSERT_TRUE(shown.buttonOpenBox->activeSelf());
    Step();
    Click(*shown.buttonOpenBox);
    GameObject& chest = *popups_->Popup_ChestOpen;
    ASSERT_TRUE(chest.activeSelf());
    EXPECT_EQ(Profile().GetKey(), 0) << "the chest took its keys";
    EXPECT_EQ(Profile().GetChestStep(), 2);
    const int beforePicks = Profile().GetGold();
    auto& cards = *chest.GetComponent<UIPopup_ChestOpen>();
    Step(30);
    // pickCount is read again for every card, so clicking stops once the free picks are used up.
    // With two picks allowed, the first two active cards are clicked and the rest left alone.
    for (const ObjectRef<UIItem_ChestReward>& card : cards.itemList) {
        if (cards.pickCount < cards.pickEnableCount && card->gameObject().activeSelf()) {
            Click(card->gameObject());
        }
    }
    EXPECT_EQ(cards.pickCount, cards.pickEnableCount);
    Step(30);
    ASSERT_TRUE(cards.buttonSkip->activeSelf());
    Click(*cards.buttonSkip);
    Step(2);
    EXPECT_FALSE(chest.activeSelf());
    // Not a strict increase, since the picked cards may hold no gold.
    EXPECT_GE(Profile().GetGold(), beforePicks) << "a gold card pays at once";

    ASSERT_TRUE(shown.buttonExit->activeSelf());
    Click(*shown.buttonExit);
    Step(2);
    EXPECT_TRUE(ui_->IsLobby());
    EXPECT_FALSE(result.activeSelf());
    EXPECT_GE(Profile().GetCurrentStageNo(), 2) << "the cleared stage opens the next";
    EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_Rate)) << "stage 2 reached: a review is asked";
}

// A two-step stage with the keyboard alone: Enter takes the next-step
// pop-up's Next into the town, the gate leads into the last step, and Enter
// on the stage's result comes back to the lobby with the next stage open.
TEST_F(InterfaceTest, ATwoStepStageIsPlayedThroughWithTheKeyboard) {
    for (const ObjectRef<GameObject>& arena : StageList::instance()->stageList) {
        if (StageInfo* info = arena ? arena->GetComponent<StageInfo>() : nullptr) {
            info->battleAreaStartTime = 2.0f;
            info->battleAreaSpeed = 8.0f;
            info->finishBattleAreaSize = -1.0f;
        }
    }
    Profile().SetCurrentStageNo(2);
    Profile().SetCurrentStageStep(0);
    // The chest was just opened: it cools through the stage and takes no
    // keys, so the result leads straight back to the lobby.
    Profile().UpdateOpenChest(Profile().GetChestStep());
    // The rest of the test counts on two steps in the shipped table; with another number, the
    // second fight would not be the stage's last.
    ASSERT_EQ(TableManager::instance().GetStageStepCount(2), 2);
    GamePlayManager& match = *GamePlayManager::instance();
    GameManager::instance()->GamePlayStart(2);
    // Fetched once and used in both fights, as is the brain attached to it, so the same fighter
    // has to carry over into the second step.
    PlayCharacter& player = *match.GetMyCharacter();
    ASSERT_TRUE(BrainBuilder::AttachBrain(player, 1));
    // Runs the match until the given pop-up is up, keeping the player immortal during play. It
    // returns false after 9000 frames, and serves both the next-step pop-up and the final result.
    const auto fightUntil = [&](const GameObject& popup) {
        for (int i = 0; i < 60 * 150 && !popup.activeSelf(); ++i) {
            if (match.GetCurrentState() == GamePlayState::play) {
                player.immortal = true;
            }
            Step();
        }
        return popup.activeSelf();
    };

    GameObject& nextStep = *popups_->Pop_StageNextStep;
    ASSERT_TRUE(fightUntil(nextStep)) << "the first step was cleared";
    Step(62);
    // Two presses, as on the start-up agreement: the first shows the focus, the second presses the
    // button.
    Press(Key::Enter);
    Press(Key::Enter);
    EXPECT_FALSE(nextStep.activeSelf()) << "Enter took Next";
    Step(60);
    EXPECT_EQ(match.currentStageStep, 2);
    // Called directly instead of steering the fighter to the gate. The step number is already 2 by
    // now, as the check above shows; this call starts the fight.
    match.EnterNextStep();

    GameObject& result = *popups_->Pop_GameResult;
    ASSERT_TRUE(fightUntil(result)) << "the last step ended with the stage's result";
    auto& shown = *result.GetComponent<UIPopupGameResult>();
    ASSERT_TRUE(PlayOut(shown)) << "the rewards were played out";
    ASSERT_TRUE(shown.buttonExit->activeSelf());
    EXPECT_EQ(shown.resultInfo.keyAmount, 0) << "a cooling chest takes no keys";
    EXPECT_FALSE(TextOf(shown.ChestBox->remainTime).empty()) << "it shows its countdown";
    Press(Key::Enter);
    Press(Key::Enter);
    Step(2);
    EXPECT_FALSE(result.activeSelf());
    EXPECT_TRUE(ui_->IsLobby());
    EXPECT_EQ(Profile().GetCurrentStageNo(), 3);
}

// A stage whose arena was refused at the start stays in the lobby, and the
// player is told it cannot be played.
TEST_F(InterfaceTest, AStageThatCannotStartLeavesTheLobbyWithANotice) {
    StageList& stages = *StageList::instance();
    // Emptied before the start, so stage 1 finds no arena in the first entry.
    stages.stageList[0].Reset();
    GameManager::instance()->GamePlayStart(1);
    Step(2);
    EXPECT_EQ(GamePlayManager::instance()->GetCurrentState(), GamePlayState::gameend);
    ASSERT_TRUE(popups_->IsOpen(*popups_->Pop_Notice));
    // Compared with the word table and not with fixed text, so the check holds in whichever
    // language is set.
    EXPECT_EQ(popups_->Pop_Notice->GetComponent<UIPopup_Notice>()->notice->text(),
              Words::Get(WordID::StageCannotStart));
    EXPECT_EQ(stages.transform().childCount(), 0) << "no arena was loaded";
}

// The interface root is the one listener for the lobby and the HUD: a skill
// picked on the HUD reaches the player once, not once per listener.
TEST_F(InterfaceTest, ABusMessageReachesTheHudOnce) {
    GameManager::instance()->GamePlayStart(1);
    PlayCharacter& player = *GamePlayManager::instance()->GetMyCharacter();
    Step();
    // Sent straight to the bus, without clicking a skill on the HUD.
    UIMessageProcess::instance()->ProcessMessage(
        {UIMessageDefine::SelectSkill, static_cast<int>(SkillType::moveSpeed)});
    // Stops the test here if the skill is missing, because at() below would throw.
    ASSERT_TRUE(player.skillList.contains(SkillType::moveSpeed));
    // The level does the counting: a second listener would pick the skill again and raise it past
    // 1.
    EXPECT_EQ(player.skillList.at(SkillType::moveSpeed).level, 1);
}

}  // namespace
}  // namespace gemfall::test
