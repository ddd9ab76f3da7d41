/*
 * Turns trigger and collision entries alike into one Touch, which reports to the thrown weapon set
 * by SetInfo or remapped on cloning. Without a weapon, contacts are dropped.
 */
#include "fighter/WeaponDamage.h"

#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponThrow.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace gemfall {

void WeaponDamage::SetInfo(WeaponThrow* throwMain, int index) {
    weapon = ObjectRef<WeaponThrow>(throwMain);
    playerIndex = index;
}

void WeaponDamage::OnTriggerEnter(Collider& other) {
    Touch(other);
}

void WeaponDamage::OnCollisionEnter(const Collision& collision) {
    Touch(collision.collider);
}

void WeaponDamage::Touch(Collider& other) {
    WeaponThrow* thrown = weapon.Get();
    if (thrown == nullptr) {
        return;
    }
    GameObject& object = other.gameObject();
    PlayCharacter* owner = PlayCharacterAttribute::OwnerOf(object);
    // The fighter test comes first, so a fighter of another index counts as a hit whatever its
    // tag. The thrower's own parts fall through to the wall test.
    if (owner != nullptr && owner->GetPlayerIndex() != playerIndex) {
        thrown->OnHitPlayer(*owner);
    } else if (object.CompareTag("WeaponWall")) {
        thrown->OnHitWall(other);
    }
}

void WeaponDamage::OnCloned(const CloneMap& map) {
    weapon = map.Remap(weapon);
}

}  // namespace gemfall
