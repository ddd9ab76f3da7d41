/*
 * Gives each fighter test a repeatable arena by swapping the contents of the shared tables for the
 * life of the test. The constructor saves the tables, fills in small ones, and then builds the
 * floor, the match and the fighter template. Spawn copies that template and takes every copy
 * through the same order of calls, and the destructor puts the saved tables back.
 */
#pragma once

#include <memory>

#include "PhysicsFixture.h"
#include "content/FighterBuilder.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace gemfall::test {

// A small lit arena: a floor, a match with a protection material and fighter
// number 1 in the tables (100 HP, 10 damage, 6 units a second at collection
// level 1; +20 HP, +2 damage, +1 speed at in-match level 2), and a skill table
// with the levels of kSkillRows, every skill of weight 10.
class FighterTest : public EngineTest {
protected:
    // Feeds the ability table and the distances the tests expect, so a change here keeps both in
    // step.
    static constexpr float kSpeed = 6.0f;

    struct SkillRow {
        SkillType skill;
        int lv;
        float v1;
        float v2;
    };
    // Rows of one skill must be neighbours. The constructor closes a skill's list of levels as
    // soon as the next row names another skill, so a stray row further down would start a second
    // list for a key already added.
    static constexpr SkillRow kSkillRows[] = {
        {SkillType::weaponDistance, 1, 150.0f, 0.0f},
        {SkillType::weaponSpeed, 1, 150.0f, 0.0f},
        {SkillType::moveSpeed, 1, 120.0f, 0.0f},
        {SkillType::moveSpeed, 2, 140.0f, 0.0f},
        {SkillType::weaponSize, 1, 150.0f, 0.0f},
        {SkillType::weaponThrowSide, 1, 60.0f, 0.0f},
        {SkillType::weaponThrowBack, 1, 50.0f, 0.0f},
        {SkillType::weaponReboundWall, 1, 80.0f, 0.0f},
        {SkillType::increaseDamage, 1, 150.0f, 0.0f},
        {SkillType::increaseMaxHP, 1, 120.0f, 0.0f},
        {SkillType::increaseMaxHP, 2, 130.0f, 0.0f},
        {SkillType::criticalChance, 1, 10.0f, 150.0f},
        {SkillType::penetrationWall, 1, 0.0f, 0.0f},
        {SkillType::penetrationEnemy, 1, 0.0f, 0.0f},
        {SkillType::reloadSpeed, 1, 200.0f, 0.0f},
        {SkillType::poison, 1, 3.0f, 20.0f},
    };

    FighterTest() : FighterTest(MakeOptions()) {}
    explicit FighterTest(EngineOptions options) : EngineTest(std::move(options)) {
        TableManager& tables = TableManager::instance();
        // TableManager is one shared instance, so full copies are taken before anything is
        // cleared; the destructor can only restore what was saved here.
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
        // Collection level 1 is the only level in the list, which is why Spawn gives every fighter
        // CharacterLv 1.
        tables.CharacterAbilityList.TryAdd(1, {ability});
        TableCharacterAbilityPlayInfo first;
        first.No = 1;
        first.Lv = 1;
        // Copying the first level keeps the fighter number, so only the level and the bonuses
        // differ. At in-match level 2 the fighter has 100 + 20 = 120 HP, 10 + 2 = 12 damage and a
        // speed of 6 + 1 = 7.
        TableCharacterAbilityPlayInfo second = first;
        second.Lv = 2;
        second.addHp = 20.0f;
        second.addDamage = 2.0f;
        second.addMoveSpeed = 1.0f;
        tables.CharacterAbilityPlayList.TryAdd(1, {first, second});

        savedSkills_ = tables.SkillList;
        savedSkillAbility_ = tables.SkillAbilityList;
        tables.SkillList.clear();
        tables.SkillAbilityList.clear();
        std::vector<TableSkillAbilityInfo> levels;
        for (std::size_t i = 0; i < std::size(kSkillRows); ++i) {
            const SkillRow& row = kSkillRows[i];
            levels.push_back({row.skill, row.lv, row.v1, row.v2});
            // Levels pile up until the skill changes. The first moveSpeed row sees another one
            // behind it and continues; the second does not, so both levels are stored together and
            // the list is emptied. The bounds check comes first, so the last row is stored without
            // reading past the array.
            if (i + 1 < std::size(kSkillRows) && kSkillRows[i + 1].skill == row.skill) {
                continue;
            }
            TableSkillInfo skill;
            skill.skillNo = row.skill;
            skill.Prob = 10;
            tables.SkillList.TryAdd(row.skill, skill);
            tables.SkillAbilityList.TryAdd(row.skill, levels);
            levels.clear();
        }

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
        tables.SkillList = savedSkills_;
        tables.SkillAbilityList = savedSkillAbility_;
    }

    // A fighter as the match brings one into play: built, reset, shown and,
    // when `ready`, playing. Index 0 is the player, above 0 a bot.
    PlayCharacter& Spawn(int playerIndex, glm::vec3 at, bool heightLock = true, bool ready = true) {
        GameObject& object = Object::Instantiate(*fighterTemplate_);
        // Placing the copy before it is activated keeps anything that runs on activation from
        // seeing the template's position.
        object.transform().SetPosition(at);
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        fighter.SetMatch(match_);
        // Each fighter gets an info object of its own, so a change made in play, such as the
        // height lock during an attack, stays with that fighter.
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
        // A fighter that is not ready ignores movement orders and stays under spawn protection;
        // tests pass false to look at exactly that. The argument of Ready is true for bots and
        // false for the player.
        if (ready) {
            fighter.Ready(playerIndex != 0);
        }
        return fighter;
    }

    FighterBuilder builder_;
    // The raw pointers here do not own anything: the objects belong to the scene, and the fixture
    // only refers to them while the test runs.
    GamePlayManager* match_ = nullptr;
    std::shared_ptr<Material> protection_;
    GameObject* fighterTemplate_ = nullptr;

private:
    OrderedMap<int, TableCharacterInfo> savedCharacters_;
    OrderedMap<int, std::vector<TableCharacterAbilityInfo>> savedAbility_;
    OrderedMap<int, std::vector<TableCharacterAbilityPlayInfo>> savedAbilityPlay_;
    OrderedMap<SkillType, TableSkillInfo> savedSkills_;
    OrderedMap<SkillType, std::vector<TableSkillAbilityInfo>> savedSkillAbility_;
};

}  // namespace gemfall::test
