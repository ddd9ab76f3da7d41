#include "fighter/NPCCharacter.h"

namespace gemfall {

void NPCCharacter::SetNPCCharacterInfo(int index) {
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->team = PlayerID::npc;
    info->grade = 1;
    info->playerIndex = index;
    // The record carries the model number so the monster wears its own model.
    info->characterNo = CharacterNo;
    // Picks the monster brain from AIConfig's monster list.
    info->abilityInfo.AIIndex = AINo;
    SetCharacterInfo(std::move(info));
    moveType = CharacterMoveType::characterController;
    CreateCharacter(true);
    hp = NPC_hp;
    damage = NPC_damage;
    speed = NPC_speed;
    currentGemItemCount = NPC_dieDropAmount;
}

}  // namespace gemfall
