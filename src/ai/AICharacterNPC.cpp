/*
 * Scores the decisions against the nearest enemy and turns the pick into a run of a registered
 * action. SetEnable starts or ends the inherited decision routine, which calls CheckAIAction
 * through Decide; that sets enemy, fills actionScore and hands the pick to Carry. The end of an
 * attack clears enemy again and can bring the next decision forward.
 */
#include "ai/AICharacterNPC.h"

#include <glm/geometric.hpp>

#include "ai/AIActionNPCAttack.h"
#include "ai/AIActionNPCMove.h"
#include "ai/AIActionNPCRunaway.h"
#include "ai/AIActionNPCStand.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;

void AICharacterNPC::InitInfo(PlayCharacter& my) {
    AICharacter::InitInfo(my);
    Register<AIActionNPCStand>(AIActionRunType::Stand, my);
    Register<AIActionNPCMove>(AIActionRunType::Move, my);
    Register<AIActionNPCAttack>(AIActionRunType::Attack, my);
    Register<AIActionNPCRunaway>(AIActionRunType::RunAway, my);
}

void AICharacterNPC::SetEnable(bool flag) {
    enable = flag;
    if (flag) {
        // Undoes the widening from the last activation, so that TargetRange does not grow by
        // TargetRangeWarning each time the brain is enabled.
        if (changeRangeWarning) {
            TargetRange -= TargetRangeWarning;
            changeRangeWarning = false;
        }
        attackNow = false;
        waitedTime = 0.0f;
        RestartAI();
    } else {
        StopActions();
        EndAI();
    }
}

void AICharacterNPC::OnAttackEnd() {
    PlayCharacter* me = myCharacter.Get();
    const PlayCharacter* target = enemy.Get();
    if (me == nullptr || target == nullptr) {
        return;
    }
    const float distance =
        glm::length(Flat(target->transform().position() - me->transform().position()));
    if (distance <= AttackRange) {
        // With a wait of 0 the decision routine calls Decide on its next step while the brain is
        // enabled.
        actionWaitTime = 0.0f;
    }
    attackNow = false;
    me->OnAttackStop();
    // A second call before the next decision returns early, since there is no enemy by then.
    enemy = {};
}

std::string AICharacterNPC::GetDebugInfo() const {
    return std::to_string(standScore) + "/" + std::to_string(moveScore) + "/" +
           std::to_string(attackScore) + "/" + std::to_string(runawayScore) + "/" + lastState;
}

void AICharacterNPC::Carry(AIActionRunType type, ObjectRef<GameObject> move,
                           PlayCharacter* attack) {
    if (AIActionBase* action = GetAction(type)) {
        action->SetTarget(move, attack);
        action->Run();
    }
    selectAction = type;
}

void AICharacterNPC::CheckAIAction() {
    PlayCharacter* me = myCharacter.Get();
    if (!enable || me == nullptr) {
        return;
    }
    const FighterMatch* match = me->match();
    PlayCharacter* found = match ? match->GetNearestCharacterOnly(*me, kSearchRange) : nullptr;
    enemy = ObjectRef<PlayCharacter>(found);
    if (found == nullptr) {
        // With nobody found the running action simply goes on, unless the monster is too near the
        // edge; then a move without a goal replaces it.
        if (!IsInsideAreaMargin()) {
            Carry(AIActionRunType::Move, {}, nullptr);
        }
        return;
    }

    const float d = glm::length(Flat(found->transform().position() - me->transform().position()));
    const bool weak = me->GetHP() <= me->GetHP(RunAwayHP);
    const auto scoreAt = [](const auto& list, std::size_t i) {
        return i < list.size() ? list[i].score : 0;
    };
    for (std::size_t i = 0; i < actionList.size() && i < actionScore.size(); ++i) {
        const AIAction& row = actionList[i];
        int score = row.defalutScore;
        // The bands add up: with the default ranges, before any widening, an enemy at 3 earns
        // decisionList entries 0 and 1 plus stateList entry 1, while one at 10 earns stateList
        // entry 0.
        if (d <= AttackRange) {
            score += scoreAt(row.decisionList, 0);
        }
        if (d <= TargetRange) {
            score += scoreAt(row.decisionList, 1) + scoreAt(row.stateList, 1);
            if (!changeRangeWarning) {
                // By default 8 becomes 12, so an enemy that came to 7 and drew back to 11 still
                // counts as near. It stays so until the brain is enabled again.
                TargetRange += TargetRangeWarning;
                changeRangeWarning = true;
            }
        } else {
            score += scoreAt(row.stateList, 0);
        }
        if (weak) {
            score += scoreAt(row.decisionList, 2);
        }
        actionScore[i] = score;
    }

    const AIActionType pick = SelectAction(IsInsideAreaMargin());
    // Must come before Carry, as Stop clears the moveEnable that Run sets.
    StopActions();
    const int score = actionScore[static_cast<std::size_t>(pick)];
    const ObjectRef<GameObject> enemyObject(&found->gameObject());
    switch (pick) {
        case AIActionType::Attack:
            // An attack is a move with the enemy as its goal; AIActionNPCMove throws once in
            // reach.
            Carry(AIActionRunType::Move, enemyObject, found);
            lastState = "Move";
            attackScore = score;
            break;
        case AIActionType::Stand:
            Carry(AIActionRunType::Stand, {}, nullptr);
            lastState = "Stand";
            standScore = score;
            break;
        case AIActionType::Move:
            Carry(AIActionRunType::Move, {}, nullptr);
            lastState = "Move";
            moveScore = score;
            break;
        case AIActionType::RunAway:
            Carry(AIActionRunType::RunAway, enemyObject, nullptr);
            lastState = "RunAway";
            runawayScore = score;
            break;
    }
}

}  // namespace gemfall
