/*
 * Carries the match from a step into the town and from the town into the next step, and runs the
 * town's two advertisement offers. Each crossing shows the loading screen, waits half a second in
 * a routine and then does the real work: LoadTown one way, StartPlay the other. nextStepIng is set
 * on leaving and cleared by RunNextStep, so the gate works once a visit. LoadTown arms both offers
 * again, so each can be accepted once in a town.
 */
#include "match/GamePlayManager.h"

#include "audio/SoundManager.h"
#include "fighter/PlayCharacter.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "profile/UserDataManager.h"

namespace gemfall {

namespace {
// Analytics milestone of the first stage: its town first reached.
constexpr int kTraceFirstTown = 3;
}  // namespace

void GamePlayManager::RunNextStep() {
    nextStepIng = false;
    if (PlayCharacter* my = CharacterMy.Get()) {
        my->gameObject().SetActive(false);
    }
    View().ShowLoading(true);
    StartRoutine(LoadTownLater());
}

Routine GamePlayManager::LoadTownLater() {
    co_await WaitSeconds(0.5f);
    View().ShowLoading(false);
    LoadTown();
}

void GamePlayManager::LoadTown() {
    ReturnHPItems();
    View().ResetHUD();
    ClearStepFighters();
    StageInfo* town = nullptr;
    if (StageList* stages = StageList::instance()) {
        stages->ClearStage();
        town = stages->LoadTownStage();
    }
    currentState = GamePlayState::ready;
    startRecording = false;
    gameEndReady = false;
    gameEndAlmost = false;
    gamePauseShowAds = false;
    isHealAdsEnable = true;
    isAbilityAdsEnable = true;
    if (PlayCharacter* my = CharacterMy.Get()) {
        if (my->GetCharacterInfo()) {
            my->GetCharacterInfo()->heightLock = false;
        }
        std::vector<glm::vec3> spawn;
        if (town != nullptr) {
            spawn = town->GetPlayerSpawnZoneList(1);
        }
        // With no town, or a town without spawn points, the fighter is put at the origin.
        Place(*my, town, spawn.empty() ? glm::vec3(0.0f) : spawn.front());
        FollowWithCamera(town);
        my->Ready(false);
    }
    View().ShowTownButtons();
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayBGPlay();
    }
    // The step number already names the step the gate will start, so the town after step 1 is seen
    // here with step 2.
    if (UserDataManager* profile = Profile();
        profile != nullptr && currentStageNo == 1 && currentStageStep == 2) {
        profile->SetTraceState(kTraceFirstTown);
    }
}

void GamePlayManager::EnterNextStep() {
    // A second call during the half-second wait would start a second routine, and with it the step
    // twice.
    if (nextStepIng) {
        return;
    }
    nextStepIng = true;
    // A choice from the ability stand is not carried through the gate.
    View().CloseSkillChoice();
    View().ShowLoading(true);
    StartRoutine(StartStepLater());
}

Routine GamePlayManager::StartStepLater() {
    co_await WaitSeconds(0.5f);
    View().ShowLoading(false);
    StartPlay(currentStageNo, currentStageStep);
}

void GamePlayManager::CheckHealer() {
    PlayCharacter* my = CharacterMy.Get();
    if (!isHealAdsEnable || my == nullptr) {
        return;
    }
    // Cleared before the offer opens, because the view may answer inside the call, as the default
    // one does with -1. Clearing it afterwards would undo the decline branch, which gives the
    // offer back.
    isHealAdsEnable = false;
    my->OnStand();
    View().SetGamePauseFlag(false);
    SetControlsOn(false);
    View().OpenRewardAdOffer(1, [this](int answer) {
        // The fighter is looked up again, since it may be gone by the time the answer comes.
        if (PlayCharacter* fighter = CharacterMy.Get(); fighter != nullptr && answer == 1) {
            // Full health counts the bonus: hp 100 with HPAdd 20 gives 120.
            fighter->currentHP = fighter->hp + fighter->HPAdd;
        } else {
            isHealAdsEnable = true;
        }
        View().SetGamePauseFlag(true);
        SetControlsOn(true);
    });
}

void GamePlayManager::CheckAbility() {
    PlayCharacter* my = CharacterMy.Get();
    if (!isAbilityAdsEnable || my == nullptr) {
        return;
    }
    // Spent before asking and given back on a decline, in the same order as in CheckHealer.
    isAbilityAdsEnable = false;
    my->OnStand();
    View().SetGamePauseFlag(false);
    SetControlsOn(false);
    View().OpenRewardAdOffer(2, [this](int answer) {
        if (PlayCharacter* fighter = CharacterMy.Get(); fighter != nullptr && answer == 1) {
            fighter->ShowSelectSkill();
        } else {
            isAbilityAdsEnable = true;
        }
        View().SetGamePauseFlag(true);
        SetControlsOn(true);
    });
}

}  // namespace gemfall
