/*
 * Gives a movement order and an attack order in a single Run, with no work in later frames.
 */
#include "ai/AIActionNPCAttack.h"

#include <glm/geometric.hpp>

#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;

bool AIActionNPCAttack::Run() {
    PlayCharacter* fighter = character.Get();
    const GameObject* goal = moveTarget.Get();
    if (fighter == nullptr || goal == nullptr ||
        fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return false;
    }
    const glm::vec3 there = goal->transform().position();
    const glm::vec3 v = Flat(there - fighter->transform().position());
    if (glm::length(v) < fighter->GetThrowDistance()) {
        fighter->OnStand();
    } else {
        fighter->OnMoveTarget(there, static_cast<bool>(attackTarget));
    }
    // Both branches end here, so distance decides only whether the monster stands or walks, not
    // whether the attack order is given.
    fighter->OnAttack(v);
    return true;
}

}  // namespace gemfall
