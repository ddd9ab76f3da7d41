/*
 * Remaps a cloned trap's weaponDamage through the CloneMap, since Clone copies the reference
 * unchanged.
 */
#include "match/Trap.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"

namespace gemfall {

void Trap::OnCloned(const CloneMap& map) {
    weaponDamage = map.Remap(weaponDamage);
}

}  // namespace gemfall
