/*
 * Runs one chosen stage over and over, acting as the match's view. A routine waits until the game
 * has loaded, registers this component as the view and starts the stage; after that the match
 * calls back here. Pop-up calls are answered on the spot or by a routine one second later, while
 * screen calls pass through Screen(). With an autopilot set, Update takes the skills offered and
 * switches the stick as fights begin and end.
 */
#include "content/DeveloperMatch.h"

#include "content/BrainBuilder.h"
#include "controls/PlayController.h"
#include "core/GameManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/UISelectSkillInfo.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayManager.h"
#include "platform/Log.h"
#include "ui/match/UIPlay.h"

namespace gemfall {

void DeveloperMatch::Start() {
    StartRoutine(StartWhenLoaded());
}

Routine DeveloperMatch::StartWhenLoaded() {
    // Polled once a frame; the loaded flag is read only after IsInstance() holds.
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr) {
        Log::Error("No match in the main scene; --stage has nothing to start");
        co_return;
    }
    // Set before StartStage, so that calls the match makes on its view while starting already
    // arrive here.
    match->view = this;
    Log::Info("Developer match: stage ", stageNo);
    StartStage();
}

// Serves the first start and every replay, so the brain is attached anew each time. The fighter is
// asked for only after GamePlayStart. With autopilot 0 or no fighter, the condition stops before
// AttachBrain and nothing is logged.
void DeveloperMatch::StartStage() {
    GameManager::instance()->GamePlayStart(stageNo);
    const GamePlayManager* match = GamePlayManager::instance();
    PlayCharacter* player = match != nullptr ? match->GetMyCharacter() : nullptr;
    if (autopilot > 0 && player != nullptr && !BrainBuilder::AttachBrain(*player, autopilot)) {
        Log::Warning("No autopilot brain ", autopilot, "; you play");
    }
}

void DeveloperMatch::Update() {
    if (autopilot <= 0 || !GamePlayManager::IsInstance()) {
        return;
    }
    // While the brain fights, the stick is put away: an idle stick would
    // stop the fighter every frame.
    const bool fighting = GamePlayManager::instance()->GetCurrentState() == GamePlayState::play;
    // The brain plays the whole fight: it takes the first skill offered, as
    // the simulator's autopilot does.
    UIPlay* hud = UIPlay::IsInstance() ? UIPlay::instance() : nullptr;
    // The emptiness test must come before front(), which is undefined on an empty list.
    if (fighting && hud != nullptr && hud->IsShowSelectSkill() && !hud->selectSkillItem.empty()) {
        if (UISelectSkillInfo* first = hud->selectSkillItem.front().Get()) {
            first->OnSelectSkill();
        }
    }
    // Acts only when the state changes: entering play disables the stick once, leaving it enables
    // the stick once.
    if (fighting == autopilotFighting_) {
        return;
    }
    autopilotFighting_ = fighting;
    if (PlayController* controls = PlayController::Find()) {
        controls->SetEnable(!fighting);
    }
}

void DeveloperMatch::PauseAutopilot(bool pause) {
    const GamePlayManager* match = GamePlayManager::instance();
    PlayCharacter* player = match != nullptr ? match->GetMyCharacter() : nullptr;
    if (autopilot > 0 && player != nullptr) {
        player->SetAIPause(pause);
    }
}

void DeveloperMatch::OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) {
    (void)type;
    (void)amount;
    Log::Info("Respawn offer declined (developer match)");
    // Answered before this call returns, so the caller must be ready for its callback to run
    // inside OpenRespawnOffer.
    answer(-1);
}

void DeveloperMatch::OpenNextStep(int step, int stepCount) {
    Log::Info("Step cleared; step ", step, " of ", stepCount, " follows after the town");
    StartRoutine(GoToTown());
}

Routine DeveloperMatch::GoToTown() {
    co_await WaitSeconds(1.0f);
    // Looked up after the wait rather than before it, since the match may have gone in that
    // second.
    if (GamePlayManager* match = GamePlayManager::instance()) {
        match->RunNextStep();
    }
}

void DeveloperMatch::OpenResult(const GameResultInfo& result) {
    Log::Info("Stage ", stageNo, " over: place ", result.rank, ", ", result.killCount, " kills, ",
              result.gold, " gold, ", result.exp, " experience, ", result.keyAmount, " keys");
    Screen().OpenResult(result);
    StartRoutine(PlayAgain());
}

Routine DeveloperMatch::PlayAgain() {
    co_await WaitSeconds(1.0f);
    // The finished match is left before StartStage begins the same stageNo again.
    if (GamePlayManager* match = GamePlayManager::instance()) {
        match->ExitPlay();
    }
    // StartStage uses the GameManager without a check, so its presence is tested here.
    if (GameManager::IsInstance()) {
        StartStage();
    }
}

void DeveloperMatch::ResetHUD() {
    Screen().ResetHUD();
}
void DeveloperMatch::InitPlay() {
    Screen().InitPlay();
}
void DeveloperMatch::SetReady(int sign) {
    Screen().SetReady(sign);
}
void DeveloperMatch::SetAliveCount(int count) {
    Screen().SetAliveCount(count);
}
void DeveloperMatch::SetKillInfo(const std::string& killer, const std::string& victim) {
    Screen().SetKillInfo(killer, victim);
}
void DeveloperMatch::SetKillUserInfo(const std::string& killer, const std::string& victim) {
    Screen().SetKillUserInfo(killer, victim);
}
void DeveloperMatch::SetGamePauseFlag(bool enable) {
    Screen().SetGamePauseFlag(enable);
}
void DeveloperMatch::ShowTownButtons() {
    // The town is the player's to walk; the next step's start wakes the
    // brain again.
    PauseAutopilot(true);
    Screen().ShowTownButtons();
}
void DeveloperMatch::SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) {
    Screen().SetTownUIPosition(heal, ability);
}
void DeveloperMatch::ReadyGameResult() {
    Screen().ReadyGameResult();
}
void DeveloperMatch::ShowLoading(bool show) {
    Screen().ShowLoading(show);
}
}  // namespace gemfall
