/*
 * Passes each trigger entry on a fighter of another team side to the holder's AttackEnemy; without
 * a holder, or a PlayCharacter on the touched object itself, nothing happens.
 */
#include "fighter/Weapon.h"

#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace gemfall {

void Weapon::SetPlayCharacter(PlayCharacter* owner) {
    character = ObjectRef<PlayCharacter>(owner);
}

void Weapon::OnTriggerEnter(Collider& other) {
    PlayCharacter* owner = character.Get();
    PlayCharacter* touched = other.gameObject().GetComponent<PlayCharacter>();
    if (owner != nullptr && touched != nullptr && touched->GetTeamSide() != owner->GetTeamSide()) {
        owner->AttackEnemy(*touched);
    }
}

}  // namespace gemfall
