#include "ai/AIActionPlayerRunaway.h"

#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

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
    if (goal == nullptr) {
        return true;
    }
    const glm::vec3 position = fighter->transform().position();
    const glm::vec3 there = goal->transform().position();
    if (goal->GetComponent<PlayCharacter>() != nullptr) {
        const float turn = Random::Range(-kSpread, kSpread);
        moveDir =
            CommonFunc::GetVectorFromDegree(CommonFunc::GetDegree(Flat(position - there)) + turn);
    } else {
        moveDir = NormalizedOrZero(Flat(there - position));
    }
    fighter->OnMoveTarget(position + moveDir, static_cast<bool>(attackTarget));
    return true;
}

}  // namespace gemfall
