/*
 * Orders a stand and reports true even when there is no fighter to order.
 */
#include "ai/AIActionNPCStand.h"

#include "fighter/PlayCharacter.h"

namespace gemfall {

bool AIActionNPCStand::Run() {
    if (PlayCharacter* fighter = character.Get()) {
        fighter->OnStand();
    }
    return true;
}

}  // namespace gemfall
