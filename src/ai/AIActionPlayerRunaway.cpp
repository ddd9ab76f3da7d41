/*
 * Run chooses a heading from the goal and gives one walk order; Update repeats that order only
 * while the fighter is walking and no longer inside the battle area's margin. moveDir links the
 * two, so Update reuses the heading chosen at the decision instead of measuring it again.
 * moveEnable, set by Run and cleared by Stop, switches Update on and off.
 */
#include "ai/AIActionPlayerRunaway.h"

#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;
using fighter::NormalizedOrZero;

bool AIActionPlayerRunaway::Run() {
    PlayCharacter* fighter = character.Get();
    if (fighter == nullptr || fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return false;
    }
    moveEnable = true;
    const GameObject* goal = moveTarget.Get();
    // Counts as started though no order is given; the fighter goes on as it was and moveDir keeps
    // its last value.
    if (goal == nullptr) {
        return true;
    }
    const glm::vec3 position = fighter->transform().position();
    const glm::vec3 there = goal->transform().position();
    if (goal->GetComponent<PlayCharacter>() != nullptr) {
        // If straight away from the fighter is 90 degrees, the flight heads somewhere between 45
        // and 135.
        const float turn = Random::Range(-kSpread, kSpread);
        moveDir =
            CommonFunc::GetVectorFromDegree(CommonFunc::GetDegree(Flat(position - there)) + turn);
    } else {
        moveDir = NormalizedOrZero(Flat(there - position));
    }
    fighter->OnMoveTarget(position + moveDir, static_cast<bool>(attackTarget));
    return true;
}

void AIActionPlayerRunaway::Update() {
    PlayCharacter* fighter = character.Get();
    // Testing for the move state keeps this from setting a standing fighter walking.
    if (!moveEnable || fighter == nullptr ||
        fighter->GetCurrentState() != PlayCharacter::CharacterState::none ||
        fighter->GetCurrentMoveState() != PlayCharacter::CharacterMoveState::move) {
        return;
    }
    // A flight steered once would carry the bot on past the edge of a
    // shrinking area until its next decision; steering again there lets the
    // fighter's own battle-area check turn it back toward the centre.
    const StageInfo* arena = fighter->stage.Get();
    const glm::vec3 position = fighter->transform().position();
    if (arena == nullptr || arena->CheckBattleAreaIn(position, PlayCharacter::kBattleAreaMargin)) {
        return;
    }
    fighter->OnMoveTarget(position + moveDir, static_cast<bool>(attackTarget));
}

}  // namespace gemfall
