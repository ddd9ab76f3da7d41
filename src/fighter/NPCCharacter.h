#pragma once

#include <memory>

#include "fighter/PlayCharacter.h"

namespace gemfall {

// A monster of the arena: a fighter whose numbers are set on the stage rather
// than read from the tables.
class NPCCharacter final : public PlayCharacter {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<NPCCharacter>(*this);
    }

    // Monster model number (101..).
    int CharacterNo = 101;
    ObjectRef<GameObject> characterBaseNPC;
    // Which monster brain drives it.
    int AINo = 0;
    float NPC_hp = 100.0f;
    float NPC_damage = 10.0f;
    float NPC_speed = 3.0f;
    // Gems it holds at the start, dropped when it dies.
    int NPC_dieDropAmount = 0;
    int NPC_dieHPBonus = 0;
    int NPC_dieDamageBonus = 0;

    // Makes the monster's record (side npc, grade 1, no name, this index and
    // its model number), builds it and puts its own numbers in.
    void SetNPCCharacterInfo(int index);
};

}  // namespace gemfall
