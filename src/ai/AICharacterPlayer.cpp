/*
 * Decides for a bot by sorting nearby fighters into distance bands, choosing a target from them
 * and scoring the actions against that target. CheckAIAction drives one decision: it settles
 * leftOut_, calls CollectEnemyInfo, GetFindTarget and SelectAction, stops the old action and runs
 * the new one. The order matters because these steps hand their results on through members.
 * OnAttackEnd makes such a decision at once. Bots influence one another through IsGoingFor, which
 * PlayerHuntedEnough asks of the other brains to limit how many chase the same player.
 */
#include "ai/AICharacterPlayer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "ai/AIActionPlayerMove.h"
#include "ai/AIActionPlayerRunaway.h"
#include "ai/AIActionPlayerStand.h"
#include "ai/AIConfig.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "match/DropItem.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;

void AICharacterPlayer::InitInfo(PlayCharacter& my) {
    AICharacter::InitInfo(my);
    // Room for every fighter of the step in each band, so deciding never
    // allocates.
    if (const FighterMatch* match = my.match()) {
        const std::size_t fighters = match->FighterCapacity();
        enemyListStrikeArea.reserve(fighters);
        enemyListAlertArea.reserve(fighters);
        enemyListSurroundingArea.reserve(fighters);
    }
    Register<AIActionPlayerStand>(AIActionRunType::Stand, my);
    Register<AIActionPlayerMove>(AIActionRunType::Move, my);
    Register<AIActionPlayerRunaway>(AIActionRunType::RunAway, my);
}

void AICharacterPlayer::SetEnable(bool flag) {
    enable = flag;
    if (flag) {
        attackNow = false;
        waitedTime = 0.0f;
        RestartAI();
    } else {
        StopActions();
        EndAI();
    }
}

void AICharacterPlayer::OnAttackEnd() {
    if (PlayCharacter* fighter = myCharacter.Get()) {
        fighter->OnAttackStop();
    }
    CheckAIAction();
}

std::string AICharacterPlayer::GetDebugInfo() const {
    return std::to_string(lastTargetNo) + "/" + lastState;
}

void AICharacterPlayer::CollectEnemyInfo() {
    // Cleared before the early return, so a bot without a match is left with no enemies rather
    // than old ones.
    enemyListStrikeArea.clear();
    enemyListAlertArea.clear();
    enemyListSurroundingArea.clear();
    const PlayCharacter* me = myCharacter.Get();
    const FighterMatch* match = me != nullptr ? me->match() : nullptr;
    if (match == nullptr) {
        return;
    }
    const AIConfig* config = AIConfig::instance();
    const float strike = config ? config->GetStrikeArea() : 0.0f;
    const float alert = config ? config->GetAlertArea() : 0.0f;
    const float surrounding = config ? config->GetSurroundingArea() : 0.0f;
    const glm::vec3 from = me->transform().position();
    const float myHP = me->GetHPAI();
    // A small battle area leaves no room to keep away: everyone goes for
    // everyone, so that the last fighters do not circle one another for ever.
    const StageInfo* arena = me->stage.Get();
    // A small battleAreaScale is not enough by itself: startBattleAreaScale must be set too, and
    // finishBattleAreaScale makes the size irrelevant.
    const bool closeIn =
        arena != nullptr && arena->startBattleAreaScale &&
        (arena->finishBattleAreaScale || arena->battleAreaScale <= CloseInAreaSize);
    for (PlayCharacter* other : match->GetLiveFightersNear(from, surrounding)) {
        if (other == me || other == leftOut_.Get()) {
            continue;
        }
        EnemyCollectInfo info;
        info.target = ObjectRef<PlayCharacter>(other);
        info.distance = glm::length(Flat(other->transform().position() - from));
        // A bot at no HP sees everyone as a threat rather than dividing by
        // zero.
        const float ratio = myHP > 0.0f ? other->GetHPAI() / myHP : 1e6f;
        // With damage 10 and HP 100 against damage 8 and HP 150 the ratio is 1.5 and the point 10
        // - 12 = -2; against HP 50 it is 10 - 4 = 6. Higher means easier prey.
        info.point = me->GetDamageAI() - other->GetDamageAI() * ratio;
        if (closeIn) {
            info.targetState = AITargetStateType::Attack;
        } else if (info.point < TargetJudgeMin) {
            info.targetState = AITargetStateType::RunAway;
        } else if (info.point > TargetJudgeMax) {
            info.targetState = AITargetStateType::Attack;
        } else {
            info.targetState = AITargetStateType::Warning;
        }
        // Each fighter lands in the first band that fits, or in none beyond the surrounding
        // radius.
        if (info.distance <= strike) {
            enemyListStrikeArea.push_back(info);
        } else if (info.distance <= alert) {
            enemyListAlertArea.push_back(info);
        } else if (info.distance <= surrounding) {
            enemyListSurroundingArea.push_back(info);
        }
    }
    // Puts the farthest at the front, so front() and firstIn in GetFindTarget favour distance:
    // fighters at 2 and 5 are listed as 5, 2.
    const auto farthestFirst = [](const EnemyCollectInfo& a, const EnemyCollectInfo& b) {
        return a.distance > b.distance;
    };
    std::sort(enemyListStrikeArea.begin(), enemyListStrikeArea.end(), farthestFirst);
    std::sort(enemyListAlertArea.begin(), enemyListAlertArea.end(), farthestFirst);
    std::sort(enemyListSurroundingArea.begin(), enemyListSurroundingArea.end(), farthestFirst);
}

DropItem* AICharacterPlayer::FindGem(float distance) const {
    const PlayCharacter* me = myCharacter.Get();
    const FighterMatch* match = me != nullptr ? me->match() : nullptr;
    if (match == nullptr) {
        return nullptr;
    }
    return match->GetNearestGem(me->transform().position(), distance);
}

PlayCharacter* AICharacterPlayer::GetAttackTarget() const {
    const PlayCharacter* me = myCharacter.Get();
    const FighterMatch* match = me != nullptr ? me->match() : nullptr;
    if (match == nullptr) {
        return nullptr;
    }
    PlayCharacter* nearest = match->GetNearestCharacter(*me, me->GetThrowDistance() * kAttackReach);
    // Just the very nearest is considered: if that is leftOut_, the answer is null and no farther
    // fighter takes its place.
    return nearest != leftOut_.Get() ? nearest : nullptr;
}

bool AICharacterPlayer::IsGoingFor(const PlayCharacter& fighter) const {
    // Stopping an action does not clear its attackTarget, so the target counts only while the move
    // is the running action.
    if (!enable || selectAction != AIActionRunType::Move) {
        return false;
    }
    const AIActionBase* move = GetAction(AIActionRunType::Move);
    return move != nullptr && move->attackTarget.Get() == &fighter;
}

PlayCharacter* AICharacterPlayer::PlayerHuntedEnough() const {
    const PlayCharacter* me = myCharacter.Get();
    const FighterMatch* match = me != nullptr ? me->match() : nullptr;
    PlayCharacter* player = match != nullptr ? match->GetMyCharacter() : nullptr;
    if (PlayerHuntersMax <= 0 || player == nullptr || player == me) {
        return nullptr;
    }
    int hunters = 0;
    for (const PlayCharacter* other : match->GetLiveFighters()) {
        // Leaving out this bot keeps it from dropping a hunt on its own account: with a limit of
        // 2, itself and one other give a count of 1, and it may go on.
        if (other == me || other == player) {
            continue;
        }
        const AICharacter* brain = other->AICharacterIns.Get();
        if (brain != nullptr && brain->IsGoingFor(*player)) {
            ++hunters;
        }
    }
    return hunters >= PlayerHuntersMax ? player : nullptr;
}

ObjectRef<GameObject> AICharacterPlayer::GemOr(const EnemyCollectInfo& enemy) const {
    // The enemy's distance caps the search: with the enemy at 6 a gem at 4 becomes the goal, while
    // one at 7 does not.
    if (DropItem* gem = FindGem(enemy.distance)) {
        return ObjectRef<GameObject>(&gem->gameObject());
    }
    PlayCharacter* fighter = enemy.target.Get();
    return fighter ? ObjectRef<GameObject>(&fighter->gameObject()) : ObjectRef<GameObject>();
}

const AICharacterPlayer::SelectTargetInfo& AICharacterPlayer::GetFindTarget() {
    // Both are cleared so that empty bands leave no move target, the case CheckAIAction tests for.
    // targetState keeps its old value then and goes unread.
    targetInfo.moveTarget = {};
    targetInfo.attackTarget = {};
    const auto objectOf = [](const EnemyCollectInfo& e) {
        PlayCharacter* fighter = e.target.Get();
        return fighter ? ObjectRef<GameObject>(&fighter->gameObject()) : ObjectRef<GameObject>();
    };
    // The first entry in `state`, or null.
    const auto firstIn = [](const std::vector<EnemyCollectInfo>& list,
                            AITargetStateType state) -> const EnemyCollectInfo* {
        const auto found = std::find_if(list.begin(), list.end(),
                                        [state](const auto& e) { return e.targetState == state; });
        return found != list.end() ? &*found : nullptr;
    };
    // Prefers Attack, then Warning, and falls back to the front entry; that needs a list that is
    // not empty, which both callers check first.
    const auto preyOrRival = [&](const std::vector<EnemyCollectInfo>& list) {
        const EnemyCollectInfo* e = firstIn(list, AITargetStateType::Attack);
        if (e == nullptr) {
            e = firstIn(list, AITargetStateType::Warning);
        }
        return e != nullptr ? e : &list.front();
    };

    if (!enemyListStrikeArea.empty()) {
        const EnemyCollectInfo& e = enemyListStrikeArea.front();
        switch (e.targetState) {
            case AITargetStateType::Attack:
                targetInfo.attackTarget = e.target;
                targetInfo.moveTarget = objectOf(e);
                break;
            case AITargetStateType::Warning:
                targetInfo.attackTarget = ObjectRef<PlayCharacter>(GetAttackTarget());
                targetInfo.moveTarget = GemOr(e);
                break;
            case AITargetStateType::RunAway:
                targetInfo.attackTarget = ObjectRef<PlayCharacter>(GetAttackTarget());
                // The threat itself is the goal, because AIActionPlayerRunaway flees from a
                // fighter it is given as moveTarget.
                targetInfo.moveTarget = objectOf(e);
                break;
        }
        targetInfo.targetState = e.targetState;
    } else if (!enemyListAlertArea.empty()) {
        const EnemyCollectInfo& e = *preyOrRival(enemyListAlertArea);
        targetInfo.attackTarget = e.targetState == AITargetStateType::Attack
                                      ? e.target
                                      : ObjectRef<PlayCharacter>(GetAttackTarget());
        targetInfo.moveTarget = GemOr(e);
        targetInfo.targetState = e.targetState;
    } else if (!enemyListSurroundingArea.empty()) {
        // The goal and the state may come from different fighters: with a Warning at 12 and an
        // Attack at 9, the gem search and goal use the one at 12 and targetState becomes Attack.
        const EnemyCollectInfo& s = enemyListSurroundingArea.front();
        const EnemyCollectInfo& e = *preyOrRival(enemyListSurroundingArea);
        targetInfo.attackTarget = ObjectRef<PlayCharacter>(GetAttackTarget());
        targetInfo.moveTarget = GemOr(s);
        targetInfo.targetState = e.targetState;
    }
    if (const PlayCharacter* target = targetInfo.attackTarget.Get()) {
        lastTargetNo = target->GetPlayerIndex();
    }
    return targetInfo;
}

void AICharacterPlayer::RunMove(ObjectRef<GameObject> move, PlayCharacter* attack) {
    if (AIActionBase* action = GetAction(AIActionRunType::Move)) {
        action->SetTarget(move, attack);
        action->Run();
    }
    selectAction = AIActionRunType::Move;
    lastState = "Move";
}

void AICharacterPlayer::RunStand() {
    if (AIActionBase* action = GetAction(AIActionRunType::Stand)) {
        action->SetTarget({}, nullptr);
        action->Run();
    }
    selectAction = AIActionRunType::Stand;
    lastState = "Stand";
}

void AICharacterPlayer::CheckAIAction() {
    PlayCharacter* me = myCharacter.Get();
    if (!enable || me == nullptr) {
        return;
    }
    // Must come first: CollectEnemyInfo and GetAttackTarget both skip leftOut_, and an old value
    // would hold back or let through the wrong fighter.
    leftOut_ = ObjectRef<PlayCharacter>(PlayerHuntedEnough());
    CollectEnemyInfo();
    const SelectTargetInfo& targets = GetFindTarget();
    const bool weak = me->GetHP() <= me->GetHP(RunAwayHP);
    const bool inside = IsInsideAreaMargin();

    if (!targets.moveTarget) {
        StopActions();
        // Near the edge even a weak bot walks, as standing here needs inside. Next comes a gem
        // within the alert radius, and last an even toss between standing and walking.
        if (weak && inside) {
            RunStand();
        } else if (!inside) {
            RunMove({}, nullptr);
        } else if (DropItem* gem = FindGem(
                       AIConfig::instance() ? AIConfig::instance()->GetAlertArea() : 0.0f)) {
            RunMove(ObjectRef<GameObject>(&gem->gameObject()), nullptr);
        } else if (Random::Range(0, 2) == 0) {
            RunStand();
        } else {
            // The walk starts at random, but if GetAttackTarget finds someone, AIActionPlayerMove
            // steers toward that fighter on later frames.
            RunMove({}, GetAttackTarget());
        }
        return;
    }

    ObjectRef<GameObject> move = targets.moveTarget;
    PlayCharacter* attack = targets.attackTarget.Get();
    if (const FighterMatch* match = me->match()) {
        // Near the end the goal is replaced: first by the nearest gem within kWholeStage, failing
        // that by the fighter GetMaxGemCharacter returns, and in the ready phase by that fighter
        // alone. attack and the scoring state stay those of the original target.
        if (match->IsGameEndAlmost()) {
            if (DropItem* gem = match->GetNearestGem(me->transform().position(), kWholeStage)) {
                move = ObjectRef<GameObject>(&gem->gameObject());
            } else if (PlayCharacter* rich = match->GetMaxGemCharacter(*me);
                       rich != nullptr && rich != leftOut_.Get()) {
                move = ObjectRef<GameObject>(&rich->gameObject());
            }
        } else if (match->IsGameEndReady()) {
            if (PlayCharacter* rich = match->GetMaxGemCharacter(*me);
                rich != nullptr && rich != leftOut_.Get()) {
                move = ObjectRef<GameObject>(&rich->gameObject());
            }
        }
    }

    const auto state = static_cast<std::size_t>(targets.targetState);
    // Row i scores the decision whose AIActionType value is i, since SelectAction casts the index.
    // A base of 10, a targetState entry of 5 and an HP entry of -3 would give 12; missing entries
    // add nothing.
    for (std::size_t i = 0; i < actionList.size() && i < actionScore.size(); ++i) {
        const AIActionPlayer& row = actionList[i];
        int score = row.defalutScore;
        if (state < targetState.size() && i < targetState[state].scoreList.size()) {
            score += targetState[state].scoreList[i];
        }
        const std::size_t hpRow = weak ? 1 : 0;
        if (hpRow < row.stateList.size()) {
            score += row.stateList[hpRow].score;
        }
        actionScore[i] = score;
    }

    const AIActionType pick = SelectAction(inside);
    // Placed before the new action runs: a later Stop would clear the moveEnable that the flight's
    // Run sets.
    StopActions();
    const int score = actionScore[static_cast<std::size_t>(pick)];
    switch (pick) {
        case AIActionType::Attack: {
            GameObject* goal = move.Get();
            // The prey is taken from the goal and not from attack, because AIActionPlayerMove
            // throws only when both targets are the same fighter. A gem as goal gives a null prey,
            // and the bot just walks to it.
            PlayCharacter* prey = goal ? goal->GetComponent<PlayCharacter>() : nullptr;
            if (AIActionBase* action = GetAction(AIActionRunType::Move)) {
                action->SetTarget(move, prey);
                attackNow = action->Run();
            }
            selectAction = AIActionRunType::Move;
            lastState = "Attack";
            attackScore = score;
            break;
        }
        case AIActionType::Stand:
            RunStand();
            lastState = "Stand";
            standScore = score;
            break;
        case AIActionType::Move:
            // If attack is someone other than the goal, AIActionPlayerMove steers by attack and
            // the goal has no effect.
            RunMove(move, attack);
            lastState = "Move";
            moveScore = score;
            break;
        case AIActionType::RunAway:
            if (AIActionBase* action = GetAction(AIActionRunType::RunAway)) {
                // A gem as goal turns the flight into a straight walk to the gem.
                action->SetTarget(move, attack);
                action->Run();
            }
            selectAction = AIActionRunType::RunAway;
            lastState = "RunAway";
            runawayScore = score;
            break;
    }
}

}  // namespace gemfall
