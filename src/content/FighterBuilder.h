#pragma once

#include <map>

#include "content/FighterModels.h"
#include "content/WeaponBuilder.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class Transform;

// Makes fighters: a model from FighterModels dressed with the fighter's model
// components, and the fighter templates that wear them. The fighters it makes
// call back into it for their models, so it outlives them (one per match
// scene's builder).
class FighterBuilder {
public:
    FighterBuilder() = default;
    FighterBuilder(const FighterBuilder&) = delete;
    FighterBuilder& operator=(const FighterBuilder&) = delete;

    // An inactive fighter for a fighter number (1..), a PlayCharacter, or a
    // monster model number (101..), an NPCCharacter, with its
    // CharacterController; it builds its model when the match creates it.
    GameObject& BuildTemplate(int characterNo);
    // An active model for the number under `parent`, with its
    // PlayCharacterAttribute, CharacterAnimation and CharacterRenderer.
    GameObject& BuildModel(int characterNo, Transform& parent);
    // An inactive model for showing the fighter in the interface: its look
    // and its clips (a CharacterAnimation), nothing of a fight. Made once.
    GameObject& DisplayTemplate(int characterNo);
    WeaponBuilder& GetWeapons() { return weapons_; }

private:
    GameObject& ModelTemplate(int characterNo);

    FighterModels models_;
    WeaponBuilder weapons_;
    std::map<int, ObjectRef<GameObject>> modelTemplates_;
    std::map<int, ObjectRef<GameObject>> displayTemplates_;
};

}  // namespace gemfall
