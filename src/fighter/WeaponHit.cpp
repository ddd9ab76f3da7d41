/*
 * Lets the holder attack any fighter of another team side that enters its trigger; every entry
 * counts anew, as no list of fighters already hit is kept here.
 */
#include "fighter/WeaponHit.h"

#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace gemfall {

void WeaponHit::SetPlayCharacter(PlayCharacter* owner) {
    character = ObjectRef<PlayCharacter>(owner);
}

void WeaponHit::OnTriggerEnter(Collider& other) {
    PlayCharacter* owner = character.Get();
    PlayCharacter* touched = other.gameObject().GetComponent<PlayCharacter>();
    if (owner != nullptr && touched != nullptr && touched->GetTeamSide() != owner->GetTeamSide()) {
        owner->AttackEnemy(*touched);
    }
}

}  // namespace gemfall
