/*
 * Keeps the decision timer, the ranking of scores and the running action that derived brains
 * share. StartAI gathers time in short steps and calls Decide when the drawn wait is over; a
 * derived brain fills actionScore, asks SelectAction for a pick and runs an action. Update then
 * forwards frames to the action named by selectAction.
 */
#include "ai/AICharacter.h"

#include <algorithm>

#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "match/StageInfo.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace gemfall {

// actionRunList owns its actions through unique_ptr, which cannot be copied, so the copy is
// written out.
AICharacter::AICharacter(const AICharacter& other)
    : Component(other),
      DecisionTimeMin(other.DecisionTimeMin),
      DecisionTimeMax(other.DecisionTimeMax) {}

void AICharacter::InitInfo(PlayCharacter& my) {
    myCharacter = ObjectRef<PlayCharacter>(&my);
    selectActionScore.reserve(kAIActionCount);
}

AIActionBase* AICharacter::GetAction(AIActionRunType type) const {
    const auto found = actionRunList.find(type);
    return found != actionRunList.end() ? found->second.get() : nullptr;
}

void AICharacter::StopActions() {
    for (auto& [type, action] : actionRunList) {
        action->Stop();
    }
    selectAction = AIActionRunType::None;
}

AIActionType AICharacter::SelectAction(bool insideArea) {
    selectActionScore.clear();
    for (int i = 0; i < kAIActionCount; ++i) {
        selectActionScore.push_back({static_cast<AIActionType>(i), actionScore[i]});
    }
    std::sort(
        selectActionScore.begin(), selectActionScore.end(),
        [](const SelectActionInfo& a, const SelectActionInfo& b) { return a.score > b.score; });
    int pick = 0;
    // Scores of 20 and 15 differ by 5, so Range gives 0 or 1; 20 and 14 differ by 6 and the best
    // is taken.
    if (selectActionScore[0].score - selectActionScore[1].score < kCloseScore) {
        pick = Random::Range(0, 2);
    }
    if (selectActionScore[pick].type == AIActionType::Stand && !insideArea) {
        pick = 1;
    }
    return selectActionScore[pick].type;
}

// True also without a fighter or an arena, so standing is not ruled out then.
bool AICharacter::IsInsideAreaMargin() const {
    const PlayCharacter* fighter = myCharacter.Get();
    if (fighter == nullptr) {
        return true;
    }
    const StageInfo* arena = fighter->stage.Get();
    return arena == nullptr ||
           arena->CheckBattleAreaIn(fighter->transform().position(), kAreaMargin);
}

void AICharacter::Update() {
    // A paused brain's fighter stands still: its action does not steer either.
    if (!enable) {
        return;
    }
    if (AIActionBase* running = GetAction(selectAction)) {
        running->Update();
    }
}

void AICharacter::RestartAI() {
    // Stopping first keeps two routines from adding to waitedTime at once.
    runAI.Stop();
    runAI = StartRoutine(StartAI());
}

void AICharacter::EndAI() {
    runAI.Stop();
}

Routine AICharacter::StartAI() {
    actionWaitTime = Random::Range(DecisionTimeMin, DecisionTimeMax);
    double last = fighter::GameClock();
    while (true) {
        co_await WaitSeconds(kStepTime);
        const double now = fighter::GameClock();
        const auto elapsed = static_cast<float>(now - last);
        // Moved on even while disabled, so a pause is not counted in one lump afterwards.
        last = now;
        if (!enable) {
            continue;
        }
        waitedTime += elapsed;
        if (waitedTime >= actionWaitTime) {
            // Subtracting keeps the overshoot: 1.51 gathered against a wait of 1.5 carries 0.01
            // into the next one.
            waitedTime -= actionWaitTime;
            // Drawn before Decide, so a wait that the decision itself sets is not overwritten.
            actionWaitTime = Random::Range(DecisionTimeMin, DecisionTimeMax);
            Decide();
        }
    }
}

}  // namespace gemfall
