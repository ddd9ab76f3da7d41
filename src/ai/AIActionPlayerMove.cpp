/*
 * Run starts a walk and Update repeats Step each frame while the fighter's state is none. Step
 * picks its steering from moveTarget and attackTarget: closing in when both are the same fighter,
 * leading an attack target that is not the goal, or re-steering at intervals without one. Two
 * timers pace this: attackMoveTime counts up and moveCheckTime counts down.
 */
#include "ai/AIActionPlayerMove.h"

#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::NormalizedOrZero;

glm::vec3 AIActionPlayerMove::RandomOffset() {
    const int a = Random::Range(-6, 6);
    const int b = Random::Range(-6, 6);
    return {static_cast<float>(a), 0.0f, static_cast<float>(b)};
}

bool AIActionPlayerMove::Run() {
    PlayCharacter* fighter = character.Get();
    if (fighter == nullptr || fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return true;
    }
    attackStart = false;
    attackMoveTime = 0.0f;
    if (!moveTarget) {
        moveDir = RandomOffset();
        fighter->OnMoveTarget(fighter->transform().position() + moveDir,
                              static_cast<bool>(attackTarget));
    } else {
        Step();
    }
    return true;
}

void AIActionPlayerMove::Update() {
    const PlayCharacter* fighter = character.Get();
    if (fighter == nullptr || fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return;
    }
    Step();
}

// Dereferences character without a test, so callers must have checked it, as Run and Update do.
void AIActionPlayerMove::Step() {
    PlayCharacter& fighter = *character.Get();
    const glm::vec3 position = fighter.transform().position();
    GameObject* goal = moveTarget.Get();
    PlayCharacter* enemy = attackTarget.Get();

    if (enemy != nullptr && goal == &enemy->gameObject()) {
        attackMoveTime += Time::deltaTime();
        // With frames of 0.125 s the sums are 0.125, 0.25 and 0.375, so the third call acts.
        if (attackMoveTime <= kAttackCheckTime) {
            return;
        }
        attackMoveTime = 0.0f;
        const glm::vec3 v = enemy->transform().position() - position;
        if (glm::length(v) < fighter.GetAttackDistance()) {
            fighter.OnStand();
            fighter.OnAttack(v);
        } else {
            fighter.OnMoveTarget(position + NormalizedOrZero(v) * kSteerLength, false);
        }
        return;
    }

    // moveTarget plays no part here and no throw is made; each call steers anew toward the
    // predicted point.
    if (enemy != nullptr) {
        const glm::vec3 ahead = enemy->GetMoveDir(kLeadTime);
        fighter.OnMoveTarget(position + NormalizedOrZero(ahead - position) * kSteerLength, false);
        return;
    }

    // Run does not reset this timer, so a fresh run may still wait out the rest of the last
    // interval.
    moveCheckTime -= Time::deltaTime();
    if (moveCheckTime > 0.0f) {
        return;
    }
    moveCheckTime = kMoveCheckTime;
    if (goal == nullptr) {
        moveDir = RandomOffset();
        fighter.OnMoveTarget(position + moveDir, false);
        return;
    }
    // A gem is walked to: a brain sends its bot on a move to a gem to take it.
    if (goal->GetComponent<PlayCharacter>() == nullptr) {
        moveDir = fighter::NormalizedOrZero(fighter::Flat(goal->transform().position() - position));
        fighter.OnMoveTarget(position + moveDir * kSteerLength, false);
        return;
    }
    // Without anyone to chase the bot keeps its distance from a fighter: it
    // heads somewhere in the half turned away from it.
    const float toward = CommonFunc::GetDegree(goal->transform().position() - position);
    // Whole degrees from 90 to 269, 180 being straight away: with toward at 30, a turn of 180
    // heads for 210.
    const auto turn = static_cast<float>(Random::Range(90, 270));
    moveDir = CommonFunc::GetVectorFromDegree(toward + turn);
    fighter.OnMoveTarget(position + moveDir * kSteerLength, false);
}

}  // namespace gemfall
