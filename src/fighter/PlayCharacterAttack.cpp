#include "fighter/PlayCharacter.h"

#include "ai/AICharacter.h"
#include "fighter/CharacterAnimType.h"

namespace gemfall {

void PlayCharacter::Attack(const glm::vec3& target) {
    if (!isReady) {
        return;
    }
    attackTry = true;
    if (attackNow) {
        return;
    }
    attackNow = true;
    attackTargetPoint = target;
    RotateToAttackTarget(target);
    currentState = CharacterState::attack;
    PlayClip(CharacterAnimType::attack);
    if (characterInfo) {
        HeightLockTemp = characterInfo->heightLock;
        characterInfo->heightLock = true;
    }
}

void PlayCharacter::OnAnimEnd() {
    if (moveType != CharacterMoveType::characterController ||
        currentState != CharacterState::attack) {
        return;
    }
    attackNow = false;
    currentState = CharacterState::none;
    attackStartTime2 = 0.0f;
    PlayClip(currentMoveState == CharacterMoveState::move ? CharacterAnimType::move
                                                          : CharacterAnimType::stand);
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->OnAttackEnd();
    }
    if (characterInfo) {
        characterInfo->heightLock = HeightLockTemp;
    }
}

void PlayCharacter::OnAnimThrow() {}

}  // namespace gemfall
