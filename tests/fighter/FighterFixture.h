#pragma once

#include <memory>

#include "PhysicsFixture.h"
#include "content/FighterBuilder.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "platform/Material.h"
#include "platform/Object.h"

namespace gemfall::test {

// A small lit arena: a floor, a match with a protection material and fighter
// number 1 in the tables (100 HP, 10 damage, 6 units a second at collection
// level 1; +20 HP, +2 damage, +1 speed at in-match level 2).
class FighterTest : public EngineTest {
protected:
    static constexpr float kSpeed = 6.0f;

    FighterTest() {
        TableManager& tables = TableManager::instance();
        savedCharacters_ = tables.CharacterList;
        savedAbility_ = tables.CharacterAbilityList;
        savedAbilityPlay_ = tables.CharacterAbilityPlayList;
        tables.CharacterList.clear();
        tables.CharacterAbilityList.clear();
        tables.CharacterAbilityPlayList.clear();
        TableCharacterInfo info;
        info.No = 1;
        tables.CharacterList.TryAdd(1, info);
        TableCharacterAbilityInfo ability;
        ability.No = 1;
        ability.Lv = 1;
        ability.hp = 100.0f;
        ability.damage = 10.0f;
        ability.moveSpeed = kSpeed;
        tables.CharacterAbilityList.TryAdd(1, {ability});
        TableCharacterAbilityPlayInfo first;
        first.No = 1;
        first.Lv = 1;
        TableCharacterAbilityPlayInfo second = first;
        second.Lv = 2;
        second.addHp = 20.0f;
        second.addDamage = 2.0f;
        second.addMoveSpeed = 1.0f;
        tables.CharacterAbilityPlayList.TryAdd(1, {first, second});

        MakeFloor();
        GameObject& matchObject = GameObject::Create("Match");
        match_ = &matchObject.AddComponent<GamePlayManager>();
        protection_ = std::make_shared<Material>();
        match_->CharacterImmortal = protection_;
        fighterTemplate_ = &builder_.BuildTemplate(1);
    }

    ~FighterTest() override {
        TableManager& tables = TableManager::instance();
        tables.CharacterList = savedCharacters_;
        tables.CharacterAbilityList = savedAbility_;
        tables.CharacterAbilityPlayList = savedAbilityPlay_;
    }

    // A fighter as the match brings one into play: built, reset, shown and,
    // when `ready`, playing. Index 0 is the player, above 0 a bot.
    PlayCharacter& Spawn(int playerIndex, glm::vec3 at, bool heightLock = true, bool ready = true) {
        GameObject& object = Object::Instantiate(*fighterTemplate_);
        object.transform().SetPosition(at);
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = playerIndex;
        info->team = playerIndex == 0 ? PlayerID::blue : PlayerID::red;
        info->characterNo = 1;
        info->heightLock = heightLock;
        info->abilityInfo.CharacterLv = 1;
        info->abilityInfo.PlayLv = 1;
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.ResetCharacter(true);
        fighter.Show();
        if (ready) {
            fighter.Ready(playerIndex != 0);
        }
        return fighter;
    }

    FighterBuilder builder_;
    GamePlayManager* match_ = nullptr;
    std::shared_ptr<Material> protection_;
    GameObject* fighterTemplate_ = nullptr;

private:
    OrderedMap<int, TableCharacterInfo> savedCharacters_;
    OrderedMap<int, std::vector<TableCharacterAbilityInfo>> savedAbility_;
    OrderedMap<int, std::vector<TableCharacterAbilityPlayInfo>> savedAbilityPlay_;
};

}  // namespace gemfall::test
