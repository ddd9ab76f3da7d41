#include "match/Trap.h"

#include "platform/CloneMap.h"
#include "platform/GameObject.h"

namespace gemfall {

void Trap::OnCloned(const CloneMap& map) {
    weaponDamage = map.Remap(weaponDamage);
}

}  // namespace gemfall
