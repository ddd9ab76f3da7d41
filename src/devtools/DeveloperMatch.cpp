#include "devtools/DeveloperMatch.h"

#include "content/BrainBuilder.h"
#include "controls/PlayController.h"
#include "fighter/PlayCharacter.h"
#include "fighter/UISelectSkillInfo.h"
#include "match/GamePlayManager.h"
#include "platform/core/Log.h"
#include "shell/GameManager.h"
#include "ui/match/UIPlay.h"

namespace gemfall {

void DeveloperMatch::Start() {
    StartRoutine(StartWhenLoaded());
}

Routine DeveloperMatch::StartWhenLoaded() {
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    if (!GamePlayManager::IsInstance()) {
        Log::Error("No match in the main scene; --stage has nothing to start");
        co_return;
    }
    Log::Info("Developer match: stage ", stageNo);
    GameManager::instance()->GamePlayStart(stageNo);
    PlayCharacter* player = GamePlayManager::instance()->GetMyCharacter();
    if (autopilot > 0 && player != nullptr && !BrainBuilder::AttachBrain(*player, autopilot)) {
        Log::Warning("No autopilot brain ", autopilot, "; you play");
    }
}

void DeveloperMatch::Update() {
    if (autopilot <= 0 || !GamePlayManager::IsInstance()) {
        return;
    }
    // While the brain fights, the stick is put away: an idle stick would
    // stop the fighter every frame. In the town the player walks.
    const GamePlayManager& match = *GamePlayManager::instance();
    const bool fighting = match.GetCurrentState() == GamePlayState::play;
    // The brain plays the whole fight: it takes the first skill offered, as
    // the simulator's autopilot does.
    UIPlay* hud = UIPlay::Registered();
    if (fighting && hud != nullptr && hud->IsShowSelectSkill() && !hud->selectSkillItem.empty()) {
        if (UISelectSkillInfo* first = hud->selectSkillItem.front().Get()) {
            first->OnSelectSkill();
        }
    }
    // A fall and a respawn bring the stick back: it is put away again.
    PlayController* controls = PlayController::Find();
    if (fighting && controls != nullptr && controls->gameObject().activeSelf()) {
        controls->SetEnable(false);
    }
    if (fighting == autopilotFighting_) {
        return;
    }
    autopilotFighting_ = fighting;
    if (PlayCharacter* player = match.GetMyCharacter()) {
        player->SetAIPause(!fighting);
    }
    if (controls != nullptr) {
        controls->SetEnable(!fighting);
    }
}

}  // namespace gemfall
