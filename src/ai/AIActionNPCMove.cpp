/*
 * Run gives at most one walk order, and Update, called each frame while this is the running
 * action, adds throws at the goal. Run sets moveEnable and Stop clears it, which keeps Update
 * quiet once the action is stopped.
 */
#include "ai/AIActionNPCMove.h"

#include <glm/geometric.hpp>

#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace gemfall {

using fighter::Flat;

bool AIActionNPCMove::Run() {
    moveEnable = true;
    PlayCharacter* fighter = character.Get();
    if (fighter == nullptr) {
        return true;
    }
    const glm::vec3 position = fighter->transform().position();
    if (const GameObject* goal = moveTarget.Get()) {
        fighter->OnMoveTarget(goal->transform().position(), static_cast<bool>(attackTarget));
        return true;
    }
    const FighterMatch* match = fighter->match();
    const std::size_t alive = match ? match->GetCharacterListLive().size() : 0;
    // Without a match the count is 0, so the branch for fewer fighters applies.
    if (alive > static_cast<std::size_t>(kCrowd)) {
        const int a = Random::Range(-6, 6);
        const int b = Random::Range(-6, 6);
        moveDir = {static_cast<float>(a), 0.0f, static_cast<float>(b)};
    } else {
        // The position doubles as a direction from the origin: at (3, 0, 4) the order goes to (6,
        // 0, 8).
        moveDir = position;
    }
    fighter->OnMoveTarget(position + moveDir, static_cast<bool>(attackTarget));
    return true;
}

void AIActionNPCMove::Update() {
    PlayCharacter* fighter = character.Get();
    const GameObject* goal = moveTarget.Get();
    if (!moveEnable || fighter == nullptr || goal == nullptr ||
        fighter->GetCurrentState() != PlayCharacter::CharacterState::none) {
        return;
    }
    const glm::vec3 v = Flat(goal->transform().position() - fighter->transform().position());
    // Being in reach sends an attack order on each frame in which the fighter's state is none.
    if (glm::length(v) < fighter->GetThrowDistance()) {
        fighter->OnAttack(v);
    }
}

}  // namespace gemfall
