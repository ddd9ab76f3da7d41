#pragma once

#include <string>

#include "data/TableRecords.h"

namespace gemfall {

// A fighter's side in a match.
enum class PlayerID : int {
    blue = 0,
    red = 1,
    npc = 2,
    trap = 3,
};

// One fighter's entry in a match, shared by the match and the fighter it
// describes.
struct GamePlayCharacterInfo {
    PlayerID team = PlayerID::blue;
    // Account level; bots use it for their strength.
    int grade = 1;
    std::string nickName;
    // 0 for the player, 1.. for bots, then the monsters; -1 names no fighter.
    int playerIndex = 0;
    // Keeps the fighter on its start height (no climbing at all).
    bool heightLock = false;
    int characterNo = 0;
    TableCharacterEnemyInfo abilityInfo;
};

}  // namespace gemfall
