/*
 * Builds a match that tests drive by hand: a recording view takes the place of the screens, and
 * one arena, a town and small tables take the place of the game's own content. The constructor
 * saves four TableManager tables and the destructor puts them back, because that singleton
 * outlives the test. A test gives its steps with SetSteps, may put monsters on the arena template,
 * then calls StartStep to play past the countdown. From there it kills fighters through Attacked
 * and reads the outcome from view_.
 */
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/FighterFixture.h"
#include "fighter/NPCCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"

namespace gemfall::test {

// The screens as a test sees them: what was shown, and the answers it gives.
struct RecordingView final : GamePlayView {
    std::vector<int> readySigns;
    int aliveCount = -1;
    std::vector<std::pair<std::string, std::string>> killFeed;
    std::vector<std::pair<std::string, std::string>> myKills;
    int respawnOffers = 0;
    // 1 watches the advertisement; anything else declines.
    int respawnAnswer = -1;
    std::vector<std::pair<int, int>> nextSteps;
    std::optional<GameResultInfo> result;
    std::vector<int> rewardOffers;
    int rewardAnswer = 1;
    int townButtons = 0;
    std::vector<std::string> cannotStart;

    void SetReady(int sign) override { readySigns.push_back(sign); }
    void SetAliveCount(int count) override { aliveCount = count; }
    void SetKillInfo(const std::string& killer, const std::string& victim) override {
        killFeed.emplace_back(killer, victim);
    }
    void SetKillUserInfo(const std::string& killer, const std::string& victim) override {
        myKills.emplace_back(killer, victim);
    }
    // Answers inside the call, so the match's callback runs before this returns and no frame
    // passes between question and answer. A test that wants another answer sets respawnAnswer
    // beforehand. The count goes up first, so code run by the callback already sees this offer.
    void OpenRespawnOffer(int, int, std::function<void(int)> answer) override {
        ++respawnOffers;
        answer(respawnAnswer);
    }
    void OpenNextStep(int step, int stepCount) override { nextSteps.emplace_back(step, stepCount); }
    void OpenResult(const GameResultInfo& shown) override { result = shown; }
    void OpenRewardAdOffer(int type, std::function<void(int)> answer) override {
        rewardOffers.push_back(type);
        answer(rewardAnswer);
    }
    void ShowTownButtons() override { ++townButtons; }
    void MatchCannotStart(const std::string& why) override { cannotStart.push_back(why); }
};

// A match on a small round arena: stage 1 of the tables has the steps the
// test gives, every bot is fighter 1, and the player's fighter waits to be
// placed. Place 1 earns 100 gold, 10 experience and 1 key; place 2 and
// below 40 gold, 4 experience and no key.
class MatchTest : public FighterTest {
protected:
    struct StepRow {
        int enemyCount;
        int totalCount;
        // Arenas are counted from 1, and the constructor registers just one.
        int mapIndex = 1;
    };

    MatchTest() : MatchTest(MakeOptions()) {}
    explicit MatchTest(EngineOptions options) : FighterTest(std::move(options)) {
        TableManager& tables = TableManager::instance();
        savedStages_ = tables.StageList;
        savedEnemies_ = tables.EnemyAllocList;
        savedLevels_ = tables.LvExpList;
        savedNames_ = tables.UserNickNameList;
        tables.EnemyAllocList.clear();
        tables.LvExpList.clear();
        for (int lv = 1; lv <= 30; ++lv) {
            tables.LvExpList.TryAdd(lv, lv * 100);
        }
        tables.UserNickNameList = {"Bot"};

        GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
        GameObject& configs = GameObject::Create("Configs");
        config_ = &configs.AddComponent<GamePlayConfig>();
        config_->rankPoint = {{1, 100, 10, 1}, {30, 40, 4, 0}};
        gameConfig_ = &configs.AddComponent<GameConfig>();
        gameConfig_->hpItemDropProb = 0;

        stages_ = &GameObject::Create("StageList").AddComponent<StageList>();
        stages_->stageList = {&MakeArena(12, 6.0f)};
        stages_->stageTown = &MakeArena(1, 0.0f);
        match_->HPItem = &StageBuilder::BuildHPItemTemplate();
        match_->CharacterRed = &GameObject::Create("CharacterRed");
        // These tests kill by hand: fighters here carry no weapon, so the
        // player's auto-attack kills nobody (bots without table rows die of
        // any hit, and a refilled bot may stand on the player's point).
        PlayCharacter& wearer = *fighterTemplate_->GetComponent<PlayCharacter>();
        // The old source is copied into the lambda before the assignment replaces it; calling
        // wearer.modelSource from inside would call the lambda itself without end. The old source
        // still builds the model, which then loses its weapon. This comes before the template is
        // instantiated below, so that the player's own fighter gets the wrapped source too.
        wearer.modelSource = [source = wearer.modelSource](int no,
                                                           Transform& parent) -> GameObject& {
            GameObject& model = source(no, parent);
            model.GetComponent<PlayCharacterAttribute>()->WeaponProjectile = {};
            return model;
        };
        match_->characterTemplate = fighterTemplate_;
        GameObject& mine = Object::Instantiate(*fighterTemplate_);
        match_->CharacterMy = mine.GetComponent<PlayCharacter>();
        match_->view = &view_;
    }

    // Runs even when an assertion ended the test early. A further table changed by the constructor
    // must be saved and put back here as well, or its values leak into later tests.
    ~MatchTest() override {
        TableManager& tables = TableManager::instance();
        tables.StageList = savedStages_;
        tables.EnemyAllocList = savedEnemies_;
        tables.LvExpList = savedLevels_;
        tables.UserNickNameList = savedNames_;
    }

    // Replaces the whole stage table with stage 1 and the given rows, in order. Call it before
    // StartStep: the constructor saves StageList but doesn't fill it.
    void SetSteps(const std::vector<StepRow>& steps) {
        std::vector<TableStageInfo> rows;
        for (const StepRow& step : steps) {
            TableStageInfo row;
            row.StageNo = 1;
            row.MapIndex = step.mapIndex;
            row.EnemyCount = step.enemyCount;
            row.TotalEnemyCount = step.totalCount;
            rows.push_back(row);
        }
        TableManager& tables = TableManager::instance();
        tables.StageList.clear();
        tables.StageList.TryAdd(1, rows);
    }

    // An arena template with `points` player points on a circle.
    GameObject& MakeArena(int points, float radius) {
        GameObject& root = GameObject::Create("Arena");
        root.SetActive(false);
        StageInfo& info = root.AddComponent<StageInfo>();
        const auto zone = [&](const char* name) {
            return &GameObject::Create(name, &root.transform());
        };
        info.spawnZonePlayer = zone("Players");
        for (int i = 0; i < points; ++i) {
            // Equal steps round the full circle: of 12 points at radius 6, i = 3 is a quarter turn
            // and lands at about (0, 0, 6). With no points the loop doesn't run, so nothing is
            // divided by zero.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
            GameObject::Create("Point", &info.spawnZonePlayer->transform())
                .transform()
                .SetLocalPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
        }
        info.spawnZoneNPC = zone("NPCs");
        info.spawnZoneGem = zone("Gems");
        info.npcPlayer = zone("Monsters");
        info.spawnZoneWidth = 0;
        return root;
    }

    // Monsters of model 101 with 50 HP on the arena, each on its own point.
    void AddMonsters(int count) {
        // This changes the arena template and not a loaded stage, so call it before the match
        // loads its arena. Points start at x = 0 and lie 3 apart: the third monster's is (6, 0,
        // 3). A second call starts at x = 0 again and puts its points on the earlier ones.
        StageInfo& info = *stages_->stageList[0]->GetComponent<StageInfo>();
        for (int m = 0; m < count; ++m) {
            GameObject::Create("Point", &info.spawnZoneNPC->transform())
                .transform()
                .SetLocalPosition({3.0f * static_cast<float>(m), 0.0f, 3.0f});
            GameObject& monster =
                Object::Instantiate(builder_.BuildTemplate(101), &info.npcPlayer->transform());
            monster.SetActive(true);
            monster.GetComponent<NPCCharacter>()->NPC_hp = 50.0f;
        }
    }

    // Through the countdown into the fight.
    void StartStep(int step = 1) {
        // At 60 steps a second, 125 steps are a little over two seconds.
        match_->StartPlay(1, step);
        Step(125);
    }

    PlayCharacter& Player() { return *match_->CharacterMy; }

    // Skips entries whose object is gone or has no PlayCharacter. Index 0 is the player, so the
    // others are bots. The answer is a list of its own, which later changes to characterListLive
    // don't touch.
    std::vector<PlayCharacter*> Bots() const {
        std::vector<PlayCharacter*> bots;
        for (const ObjectRef<GameObject>& entry : match_->characterListLive) {
            PlayCharacter* fighter = entry ? entry->GetComponent<PlayCharacter>() : nullptr;
            if (fighter != nullptr && fighter->GetPlayerIndex() != 0) {
                bots.push_back(fighter);
            }
        }
        return bots;
    }

    static void Kill(PlayCharacter& victim, int by) {
        victim.Attacked(by, 1e6f, false, false, false);
    }

    // Kills every bot in the running, by the player.
    void KillAllBots() {
        // Bots() is called once and gives a separate list, so kills may take entries out of the
        // live list without upsetting this loop. Bots that join meanwhile are left alone.
        for (PlayCharacter* bot : Bots()) {
            Kill(*bot, 0);
        }
    }

    RecordingView view_;
    GamePlayConfig* config_ = nullptr;
    GameConfig* gameConfig_ = nullptr;
    StageList* stages_ = nullptr;

private:
    OrderedMap<int, std::vector<TableStageInfo>> savedStages_;
    OrderedMap<int, OrderedMap<int, std::vector<TableCharacterEnemyInfo>>> savedEnemies_;
    OrderedMap<int, int> savedLevels_;
    std::vector<std::string> savedNames_;
};

}  // namespace gemfall::test
