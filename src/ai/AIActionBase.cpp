/*
 * Stores the fighter an AI action belongs to and, as separate references that SetTarget replaces
 * together, what to move to and whom to attack.
 */
#include "ai/AIActionBase.h"

#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"

namespace gemfall {

AIActionBase::AIActionBase(PlayCharacter* fighter) : character(fighter) {}

void AIActionBase::SetCharacter(PlayCharacter& fighter) {
    character = ObjectRef<PlayCharacter>(&fighter);
}

void AIActionBase::SetTarget(ObjectRef<GameObject> move, PlayCharacter* attack) {
    moveTarget = move;
    attackTarget = ObjectRef<PlayCharacter>(attack);
}

}  // namespace gemfall
