/*
 * Places a marker object away from the goal and gives the fighter no order at all.
 */
#include "ai/AIActionNPCRunaway.h"

#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;
using fighter::NormalizedOrZero;

bool AIActionNPCRunaway::Run() {
    PlayCharacter* fighter = character.Get();
    const GameObject* goal = moveTarget.Get();
    if (fighter == nullptr || goal == nullptr ||
        fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return false;
    }
    const glm::vec3 position = fighter->transform().position();
    // The direction is kept until Stop clears moveEnable; AICharacterNPC stops its actions before
    // each pick, so there it is measured afresh per decision.
    if (!moveEnable) {
        moveEnable = true;
        moveDir = NormalizedOrZero(Flat(position - goal->transform().position()));
    }
    // The marker is created when the reference is empty and otherwise moved, so repeated runs do
    // not pile up objects.
    if (!moveTargetEmpty) {
        moveTargetEmpty =
            ObjectRef<GameObject>(&GameObject::Create("RunAwayPoint", &fighter->transform()));
    }
    moveTargetEmpty->transform().SetPosition(position + moveDir * kMarkDistance);
    return true;
}

}  // namespace gemfall
