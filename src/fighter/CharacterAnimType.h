#pragma once

namespace gemfall {

// Positions in a model's clip list. A match plays only stand, move and attack.
enum class CharacterAnimType : int {
    stand = 0,
    move = 1,
    jump = 2,
    attack = 3,
    attacked = 4,
    die = 5,
    attack2 = 6,
    attack3 = 7,
};

}  // namespace gemfall
