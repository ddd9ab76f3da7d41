/*
 * Ends a step and settles the stage. GameEnd files the places, then either schedules the offer of
 * the next step or, after a loss or the last step, has the rewards worked out and the result
 * shown. The order matters: the step's place must be in resultRank before CalculateGameResult adds
 * up the rewards, and that must fill gameResultInfo before ShowGameResult hands it to the view a
 * second later.
 */
#include "match/GamePlayManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayConfig.h"
#include "match/StageInfo.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"

namespace gemfall {

void GamePlayManager::GameEnd(bool clear) {
    // Stands before the check for an ended step on purpose: a call that comes after the end still
    // stops the last fighter standing.
    if (characterListLive.size() == 1) {
        if (StageInfo* stage = CurrentStage()) {
            stage->EndPlay();
        }
        for (const ObjectRef<GameObject>& entry : characterListLive) {
            if (PlayCharacter* fighter = FighterOf(entry)) {
                fighter->Stop();
            }
        }
    }
    // The rest runs once per step; a second pass would file another place and could pay the
    // rewards again.
    if (currentState == GamePlayState::gameend) {
        return;
    }
    currentState = GamePlayState::gameend;
    // On a loss myRank must already hold the player's place when this is called. The list grows by
    // one entry per finished step.
    resultRank.push_back(clear ? 1 : myRank);
    // Those still standing share the places above the fallen, in turn.
    int standing = 1;
    for (const ObjectRef<GameObject>& entry : characterListLive) {
        if (const PlayCharacter* fighter = FighterOf(entry)) {
            if (fighter->GetTeamSide() != PlayerID::npc) {
                // The number advances only for the player and bots, so monsters among the living
                // leave no gap in the places.
                RecordPlace(*fighter, standing++);
            }
        }
    }
    if (clear) {
        View().CloseRespawnOffer();
    }
    View().CloseSkillChoice();
    View().ResetHUD();
    View().ShowStepEnd(clear, resultRank.back(), gameInfo.totalPlayerCount);

    UserDataManager* profile = Profile();
    // Progress only moves forward: the profile's steps are those of its
    // furthest stage, and a stage behind it, replayed, changes neither.
    const int furthest = profile != nullptr ? profile->GetCurrentStageNo() : 0;
    if (clear) {
        // The saved step is the last one cleared. With stage 3 step 1 saved, clearing step 2 of
        // stage 3 saves 2, while clearing step 2 of stage 2 saves nothing.
        if (profile != nullptr && currentStageNo == furthest &&
            profile->GetCurrentStageStep() < currentStageStep) {
            profile->SetCurrentStageStep(currentStageStep);
        }
        // Raised only after the cleared step has been saved; from here on it names the next step.
        // If a stage has four steps, clearing the fourth makes it 5, for which the table has no
        // row, and that is how the end of the stage is recognised.
        ++currentStageStep;
        const TableManager& tables = TableManager::instance();
        if (tables.GetStageInfo(currentStageNo, currentStageStep) != nullptr) {
            View().SetGamePauseFlag(false);
            // Nothing is paid yet: this step's place waits in resultRank until the stage is over.
            StartRoutine(
                OpenNextStepLater(currentStageStep, tables.GetStageStepCount(currentStageNo)));
        } else {
            if (profile != nullptr && currentStageNo >= furthest) {
                // The new stage starts at step 0, meaning that none of its steps has been cleared.
                profile->SetCurrentStageNo(currentStageNo + 1);
                profile->SetCurrentStageStep(0);
            }
            if (GameManager::IsInstance()) {
                GameManager::instance()->SetVictory();
            }
            CalculateGameResult();
            StartRoutine(ShowGameResult());
        }
    } else {
        CalculateGameResult();
        StartRoutine(ShowGameResult());
    }
    SetAttackTarget(nullptr);
}

// Both numbers are passed by value, so the pop-up shows those of the moment the step was cleared,
// whatever changes during the wait.
Routine GamePlayManager::OpenNextStepLater(int step, int stepCount) {
    co_await WaitSeconds(1.0f);
    View().OpenNextStep(step, stepCount);
}

// Builds the whole result even without a profile, in which case the earnings are shown but not
// paid. Gold, experience and keys are summed over every finished step: places 2 and 1 bring the
// reward for second plus the reward for first, and a place without a reward adds nothing.
void GamePlayManager::CalculateGameResult() {
    UserDataManager* profile = Profile();
    GameResultInfo& result = gameResultInfo;
    const PlayCharacter* my = CharacterMy.Get();
    result.myCharacterNo = my != nullptr ? my->GetCharacterNo() : 0;
    result.rank = resultRank.empty() ? 0 : resultRank.back();
    result.killCount = myKillCount;
    result.gold = 0;
    result.exp = 0;
    result.keyAmount = 0;
    // Read before anything is added below, so the result holds the player's standing from before
    // the payout.
    result.prevGrade = profile != nullptr ? profile->GetGrade() : 0;
    result.prevExp = profile != nullptr ? profile->GetExp() : 0;
    result.prevKeyAmount = profile != nullptr ? profile->GetKey() : 0;
    result.recording = startRecording;
    result.places = stepPlaces;
    // Sorts the copy, so stepPlaces keeps the order of filing; equal places keep that order here
    // as well.
    std::stable_sort(result.places.begin(), result.places.end(),
                     [](const GameResultCharacterInfo& a, const GameResultCharacterInfo& b) {
                         return a.rank < b.rank;
                     });

    if (const GamePlayConfig* config = GamePlayConfig::instance()) {
        for (const int place : resultRank) {
            if (const auto reward = config->GetRewardInfo(place)) {
                result.gold += reward->rewardGold;
                result.exp += reward->rewardExp;
                result.keyAmount += reward->rewardKey;
            }
        }
    }
    if (profile == nullptr) {
        return;
    }
    if (result.gold > 0) {
        profile->AddGold(result.gold);
    }
    // Keys go only into a chest that waits for them, and never past its need.
    // The result tells the keys paid, so that what the player sees fly (and
    // what a double reward repeats) is what was earned.
    const TableChestInfo* chest = TableManager::instance().GetChestInfo(profile->GetChestStep());
    const TimeManager* clock = TimeManager::instance();
    int paid = 0;
    if (chest != nullptr && clock != nullptr) {
        const int held = profile->GetKey();
        // Time still to wait. A chest begun at 1000 with a wait of 600 has 100 left at 1500 and
        // takes no keys; from 1600 on it does. If it then needs 10 and 8 are held, 5 earned keys
        // pay only 2.
        const int left = profile->GetChestOpenTime() + chest->waitTime - clock->GetCurrentTime();
        if (left <= 0 && held < chest->needKey && result.keyAmount > 0) {
            paid = std::min(result.keyAmount, chest->needKey - held);
            profile->AddKey(paid);
        }
    }
    result.keyAmount = paid;
    if (result.exp > 0) {
        // Experience goes in first, so that the grade is worked out from the new total.
        profile->AddExp(result.exp);
        profile->UpgradeGrade();
        // The season score the ranking board keeps.
        profile->AddSeasonExp(result.exp);
    }
}

Routine GamePlayManager::ShowGameResult() {
    View().SetGamePauseFlag(false);
    co_await WaitSeconds(1.0f);
    if (UserDataManager* profile = Profile()) {
        profile->UpdateBattleCount();
    }
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->StopBG();
    }
    View().ReadyGameResult();
    // The callback is empty because the result does not wait for it: OpenResult is called straight
    // after.
    View().ShowInterstitial([] {});
    View().OpenResult(gameResultInfo);
}

}  // namespace gemfall
