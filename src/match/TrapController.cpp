#include "match/TrapController.h"

#include "platform/CloneMap.h"
#include "platform/GameObject.h"

namespace gemfall {

void TrapController::OnCloned(const CloneMap& map) {
    TypeVertical = map.Remap(TypeVertical);
    TypeHorizontal = map.Remap(TypeHorizontal);
}

}  // namespace gemfall
