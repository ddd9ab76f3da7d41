/*
 * Turns a trigger contact into an attack by the fighter held in `character`, which must be on the
 * npc side; contact with that fighter's own capsule or model is ignored.
 */
#include "fighter/PlayCharacterAttackCollider.h"

#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace gemfall {

void PlayCharacterAttackCollider::OnTriggerEnter(Collider& other) {
    PlayCharacter* owner = character.Get();
    // The handle may be empty, as on a model nobody wears.
    if (owner == nullptr || owner->GetTeamSide() != PlayerID::npc) {
        return;
    }
    GameObject& object = other.gameObject();
    if (object.GetComponent<PlayCharacter>() == owner) {
        return;
    }
    if (PlayCharacter* touched = PlayCharacterAttribute::OwnerOf(object);
        touched != nullptr && touched != owner) {
        owner->AttackEnemy(*touched);
    }
}

}  // namespace gemfall
