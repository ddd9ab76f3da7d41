/*
 * Orders a stand and reports true whether or not a fighter is set.
 */
#include "ai/AIActionPlayerStand.h"

#include "fighter/PlayCharacter.h"

namespace gemfall {

bool AIActionPlayerStand::Run() {
    if (PlayCharacter* fighter = character.Get()) {
        fighter->OnStand();
    }
    return true;
}

}  // namespace gemfall
