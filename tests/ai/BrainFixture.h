#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "ai/AICharacterNPC.h"
#include "ai/AICharacterPlayer.h"
#include "ai/AIConfig.h"
#include "content/BrainBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/FighterFixture.h"
#include "fighter/NPCCharacter.h"
#include "match/DropItem.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall::test {

// Fighters of FighterTest with brains: an arena loaded as the current stage
// (its battle area a disc at the origin, off until a test starts it), the
// match started, and AIConfig with bands of 8 / 14 / 30 units and one bot and
// one monster brain made by the content builder from kBrains.
class BrainTest : public FighterTest {
protected:
    static constexpr float kStrike = 8.0f;
    static constexpr float kAlert = 14.0f;
    static constexpr float kSurrounding = 30.0f;

    // Rows in decision order: Stand, Move, Attack, RunAway.
    static constexpr const char* kBrains = R"({
          "AIPlayerList": [{
            "name": "Test", "DecisionTimeMin": 1.0, "DecisionTimeMax": 1.0,
            "TargetJudgeMin": -4.0, "TargetJudgeMax": 4.0, "RunAwayHP": 0.3,
            "actionList": [
              {"type": "Stand", "defalutScore": 10, "stateList": [0, 5]},
              {"type": "Move", "defalutScore": 20, "stateList": [0, 0]},
              {"type": "Attack", "defalutScore": 20, "stateList": [0, -20]},
              {"type": "RunAway", "defalutScore": 15, "stateList": [0, 25]}],
            "targetState": {"Attack": [0, 5, 40, 0], "Warning": [0, 10, 15, 25],
                            "RunAway": [0, 0, -10, 45]}}],
          "AINPCList": [{
            "name": "Monster", "DecisionTimeMin": 1.0, "DecisionTimeMax": 1.0,
            "AttackRange": 5.0, "TargetRange": 9.0, "TargetRangeWarning": 5.0,
            "RunAwayHP": 0.2,
            "actionList": [
              {"type": "Stand", "defalutScore": 20, "decisionList": [0, -5, 0], "stateList": [10, 0]},
              {"type": "Move", "defalutScore": 15, "decisionList": [0, -10, 0], "stateList": [10, 0]},
              {"type": "Attack", "defalutScore": 10, "decisionList": [25, 20, -10], "stateList": [0, 5]},
              {"type": "RunAway", "defalutScore": 0, "decisionList": [0, 0, 30], "stateList": [0, 0]}]}]
        })";

    BrainTest() {
        GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
        config_ = &GameObject::Create("AIConfig").AddComponent<AIConfig>();
        config_->StrikeArea = kStrike;
        config_->AlertArea = kAlert;
        config_->SurroundingArea = kSurrounding;
        config_->AIPlayerList.clear();
        config_->AINPCList.clear();
        JsonReader reader("test");
        EXPECT_TRUE(reader.ReadText(kBrains));
        BrainBuilder::BuildTemplates(*config_, reader.Root());

        GameObject& arena = GameObject::Create("Arena");
        arena.SetActive(false);
        stage_ = &arena.AddComponent<StageInfo>();
        GameObject& disc = GameObject::Create("BattleArea", &arena.transform());
        stage_->battleArea = &disc;
        arena.SetActive(true);
        stages_ = &GameObject::Create("StageList").AddComponent<StageList>();
        stages_->selectStage = ObjectRef<StageInfo>(stage_);
        match_->gameStart = true;
    }

    // A fighter in the running; above index 0 with the first bot brain.
    PlayCharacter& Join(int playerIndex, glm::vec3 at) {
        PlayCharacter& fighter = Spawn(playerIndex, at);
        Enter(fighter);
        return fighter;
    }

    void Enter(PlayCharacter& fighter) {
        fighter.stage = ObjectRef<StageInfo>(stage_);
        match_->characterListAll.emplace_back(&fighter.gameObject());
        match_->characterListLive.emplace_back(&fighter.gameObject());
        if (fighter.GetTeamSide() != PlayerID::npc) {
            match_->characterListPlayer.emplace_back(&fighter.gameObject());
        }
    }

    // A monster (model 101) with the first monster brain, in the running.
    NPCCharacter& JoinMonster(int playerIndex, glm::vec3 at) {
        GameObject& object = Object::Instantiate(builder_.BuildTemplate(101));
        object.transform().SetPosition(at);
        object.SetActive(true);
        auto& monster = *object.GetComponent<NPCCharacter>();
        monster.SetMatch(match_);
        monster.AINo = 1;
        monster.SetNPCCharacterInfo(playerIndex);
        monster.ResetCharacter(true);
        monster.Show();
        monster.Ready(true);
        Enter(monster);
        return monster;
    }

    static AICharacterPlayer& BotBrain(PlayCharacter& fighter) {
        return *dynamic_cast<AICharacterPlayer*>(fighter.AICharacterIns.Get());
    }

    // A gem lying at `at`, known to the stage.
    DropItem& Gem(glm::vec3 at) {
        GameObject& object = GameObject::Create("Gem");
        object.transform().SetPosition(at);
        auto& gem = object.AddComponent<DropItem>();
        stage_->AddDropItem(gem);
        return gem;
    }

    // A battle area of `radius` around the origin, in force.
    void StartBattleArea(float radius) {
        stage_->startBattleAreaScale = true;
        stage_->battleAreaScale = radius;
    }

    AIConfig* config_ = nullptr;
    StageInfo* stage_ = nullptr;
    StageList* stages_ = nullptr;
};

}  // namespace gemfall::test
