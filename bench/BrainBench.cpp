/*
 * Times a headless match of computer-steered fighters in two ways: as whole engine frames, and as
 * bare decisions of a single bot. Both benchmarks build the same arena, whose constructor sets up
 * floor, pool, match, brains, stage and gems before the fighters that depend on them. They then
 * run unmeasured work first and start the allocation probe only afterwards, so building and
 * first-use growth stay out of the figures. The gap between the two results is what walking,
 * physics and the rest of the frame add.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "ai/AICharacterPlayer.h"
#include "ai/AIConfig.h"
#include "content/BrainBuilder.h"
#include "content/FighterBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace gemfall::bench {
namespace {

// One player brain with four actions and no NPC brains. Being inline, it keeps the decisions
// measured here independent of edits to the shipped brain data.
const char* const kBrain = R"({
  "AIPlayerList": [{
    "name": "Bench", "DecisionTimeMin": 0.4, "DecisionTimeMax": 0.9,
    "TargetJudgeMin": -4.0, "TargetJudgeMax": 4.0, "RunAwayHP": 0.3,
    "actionList": [
      {"type": "Stand", "defalutScore": 10, "stateList": [0, 5]},
      {"type": "Move", "defalutScore": 20, "stateList": [0, 0]},
      {"type": "Attack", "defalutScore": 20, "stateList": [0, -20]},
      {"type": "RunAway", "defalutScore": 15, "stateList": [0, 25]}],
    "targetState": {"Attack": [0, 5, 40, 0], "Warning": [0, 10, 15, 25],
                    "RunAway": [0, 0, -10, 45]}}],
  "AINPCList": []
})";

// An open arena of 50 by 50 with `count` bots with brains among 30 gems, the
// match started: what a frame of deciding, steering and walking costs.
class BrainArena {
public:
    // The fighters are handed match_ and stage_, so both must be set before the fighter loop, and
    // the weapon count at the end reads fighters_, so it must follow that loop.
    explicit BrainArena(int count) : engine_(HeadlessOptions()) {
        GameObject& floor = GameObject::Create("Floor");
        floor.SetLayer(LayerMask::NameToLayer("Floor"));
        // The box is 1 high and centred at -0.5, which puts its top at y 0, the height the
        // fighters are placed at.
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
        SceneObjectPool& pool =
            GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
        match_ = GamePlayManager::instance();
        match_->gameStart = true;
        // What a step's start gives the brains: room for every fighter.
        match_->gameInfo.startPlayerCount = count;
        AIConfig& config = *AIConfig::instance();
        // Drops whatever templates the shared config already holds before those of kBrain are
        // built.
        config.AIPlayerList.clear();
        const nlohmann::ordered_json brains = nlohmann::ordered_json::parse(kBrain);
        JsonReader reader("bench");
        reader.Use(brains);
        BrainBuilder::BuildTemplates(config, reader.Root());

        GameObject& arena = GameObject::Create("Arena");
        stage_ = &arena.AddComponent<StageInfo>();
        StageList::instance()->selectStage = ObjectRef<StageInfo>(stage_);
        for (int i = 0; i < 30; ++i) {
            GameObject& gem = GameObject::Create("Gem");
            // Six columns and five rows, 6 apart: gem 8 has column 2 and row 1, so it lies at x
            // -3, z -6.
            gem.transform().SetPosition({static_cast<float>(i % 6) * 6.0f - 15.0f, 0.3f,
                                         static_cast<float>(i / 6) * 6.0f - 12.0f});
            stage_->AddDropItem(gem.AddComponent<DropItem>());
        }

        GameObject& fighterTemplate = builder_.BuildTemplate(1);
        for (int i = 0; i < count; ++i) {
            GameObject& object = Object::Instantiate(fighterTemplate);
            // Spaces the bots evenly on a circle of radius 15. With 8 bots, bot 2 gets a quarter
            // turn and stands at x 15, z 0.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            object.transform().SetPosition(
                {15.0f * std::sin(angle), 0.0f, 15.0f * std::cos(angle)});
            object.SetActive(true);
            auto& fighter = *object.GetComponent<PlayCharacter>();
            fighter.SetMatch(match_);
            auto info = std::make_shared<GamePlayCharacterInfo>();
            info->playerIndex = i + 1;
            info->team = PlayerID::red;
            // Numbers run from 1 to 8 and repeat: with 20 bots, 1 to 4 occur three times and 5 to
            // 8 twice.
            info->characterNo = 1 + i % 8;
            info->heightLock = true;
            fighter.SetCharacterInfo(info);
            fighter.CreateCharacter(true);
            fighter.hp = 1e9f;
            fighter.speed = 5.0f;
            fighter.ResetCharacter(true);
            fighter.Show();
            fighter.Ready(true);
            fighter.stage = ObjectRef<StageInfo>(stage_);
            match_->characterListAll.emplace_back(&object);
            match_->characterListLive.emplace_back(&object);
            match_->characterListPlayer.emplace_back(&object);
            fighters_.push_back(&fighter);
        }
        // The weapons a step's start lays ready in the pool.
        std::map<std::string, std::pair<const GameObject*, int>> weapons;
        for (const PlayCharacter* fighter : fighters_) {
            const PlayCharacterAttribute* attribute = fighter->GetAttribute();
            if (const GameObject* weapon =
                    attribute ? attribute->WeaponProjectile.Get() : nullptr) {
                // A new entry starts as a null pointer and 0, and the binding is a reference, so
                // both writes land in the map. Fighters whose weapons share a name add to one
                // count.
                auto& [object, fighters] = weapons[weapon->name()];
                object = weapon;
                ++fighters;
            }
        }
        for (const auto& [name, weapon] : weapons) {
            // Reserving after the count asks once per weapon name for the full number: three
            // fighters sharing a weapon need three times kWeaponsPerFighter.
            pool.Reserve(*weapon.first, weapon.second * GamePlayManager::kWeaponsPerFighter);
        }
    }

    Engine& engine() { return engine_; }
    // Needs i from 0 to one less than the bot count, and a fighter whose AICharacterIns is an
    // AICharacterPlayer.
    AICharacterPlayer& Brain(int i) {
        return *dynamic_cast<AICharacterPlayer*>(
            fighters_[static_cast<std::size_t>(i)]->AICharacterIns.Get());
    }

private:
    // Declared first, so it is built before the other members and destroyed after them.
    Engine engine_;
    FighterBuilder builder_;
    GamePlayManager* match_ = nullptr;
    StageInfo* stage_ = nullptr;
    std::vector<PlayCharacter*> fighters_;
};

void BM_BotsPlaying(benchmark::State& state) {
    BrainArena arena(static_cast<int>(state.range(0)));
    // Lets the bots spread out from their even circle and settle into play before timing starts.
    for (int i = 0; i < 240; ++i) {
        arena.engine().RunFrame();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        arena.engine().RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_BotsPlaying)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

// One bot's decision among `count` fighters: bands, targets, scores, pick.
void BM_BotDecision(benchmark::State& state) {
    BrainArena arena(static_cast<int>(state.range(0)));
    // Only this one frame is run, so during the timed calls no engine step moves the fighters and
    // the brain keeps judging a standing scene.
    arena.engine().RunFrame();
    AICharacterPlayer& brain = arena.Brain(0);
    for (int i = 0; i < 10; ++i) {
        brain.CheckAIAction();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        brain.CheckAIAction();
    }
    probe.Report(state);
}
BENCHMARK(BM_BotDecision)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
