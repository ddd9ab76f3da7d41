/*
 * Remaps both layout references of a cloned controller, which Clone has copied unchanged.
 */
#include "match/TrapController.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"

namespace gemfall {

void TrapController::OnCloned(const CloneMap& map) {
    TypeVertical = map.Remap(TypeVertical);
    TypeHorizontal = map.Remap(TypeHorizontal);
}

}  // namespace gemfall
