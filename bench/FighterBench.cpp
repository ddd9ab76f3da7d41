#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/FighterBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/PlayCharacter.h"
#include "fighter/WeaponAbility.h"
#include "fighter/WeaponThrow.h"
#include "match/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace gemfall::bench {
namespace {

void Box(const glm::vec3& at, const glm::vec3& size, const char* layer) {
    GameObject& object = GameObject::Create("Box");
    object.SetLayer(LayerMask::NameToLayer(layer));
    object.transform().SetPosition(at);
    object.AddComponent<BoxCollider>().size = size;
}

// A walled arena of 40 by 40 with `count` brain-steered fighters each
// heading for a point across it: what one frame of walking, wall probes,
// turning and clips costs, and what it allocates once warm.
void BM_FightersSteering(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    FighterBuilder builder;
    Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Floor");
    for (const float side : {-20.0f, 20.0f}) {
        Box({side, 1.0f, 0.0f}, {0.5f, 4.0f, 40.0f}, "Wall");
        Box({0.0f, 1.0f, side}, {40.0f, 4.0f, 0.5f}, "Wall");
    }
    GameObject& fighterTemplate = builder.BuildTemplate(1);
    const int count = static_cast<int>(state.range(0));
    std::vector<PlayCharacter*> fighters;
    for (int i = 0; i < count; ++i) {
        GameObject& object = Object::Instantiate(fighterTemplate);
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        object.transform().SetPosition({12.0f * std::sin(angle), 0.0f, 12.0f * std::cos(angle)});
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        // Their footprints come from the match's pool.
        fighter.SetMatch(GamePlayManager::instance());
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = i + 1;
        info->characterNo = 1 + i % 8;
        info->heightLock = true;
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.speed = 5.0f;
        fighter.ResetCharacter(true);
        fighter.Show();
        fighter.Ready(true);
        fighters.push_back(&fighter);
    }
    std::int64_t frame = 0;
    const auto steer = [&] {
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            PlayCharacter& fighter = *fighters[i];
            // Straight across the arena, past the far wall, so probes hit.
            const glm::vec3 at = fighter.transform().position();
            const float flip = (frame / 120 + static_cast<std::int64_t>(i)) % 2 == 0 ? 1.0f : -1.0f;
            fighter.OnMoveTarget({-at.x * 3.0f * flip, 0.0f, -at.z * 3.0f * flip + 1.0f},
                                 i % 3 == 0);
        }
        engine.RunFrame();
        ++frame;
    };
    for (int i = 0; i < 240; ++i) {
        steer();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        steer();
    }
    probe.Report(state);
}
BENCHMARK(BM_FightersSteering)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

// A wall as arenas have them: a solid block with the weapons' box inside.
void WeaponWall(const glm::vec3& at, const glm::vec3& size) {
    GameObject& block = GameObject::Create("Wall");
    block.SetTag("Wall");
    block.SetLayer(LayerMask::NameToLayer("Wall"));
    block.transform().SetPosition(at);
    block.transform().SetLocalScale(size);
    block.AddComponent<BoxCollider>();
    GameObject& inner = GameObject::Create("WeaponWall", &block.transform());
    inner.SetTag("WeaponWall");
    inner.SetLayer(LayerMask::NameToLayer("Wall"));
    inner.AddComponent<BoxCollider>().size = glm::vec3(0.98f);
}

// 50 fighters walking across a walled arena of 40 by 40, turning, and
// throwing every weapon kind as often as their reload lets them, with about
// 100 weapons in flight: one frame of the match's fighting, and what it
// allocates once warm.
void BM_FightersThrowing(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    FighterBuilder builder;
    GameObject::Create("Pool").AddComponent<SceneObjectPool>();
    auto& match = GameObject::Create("Match").AddComponent<GamePlayManager>();
    match.gameStart = true;
    Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Floor");
    for (const float side : {-20.0f, 20.0f}) {
        WeaponWall({side, 1.5f, 0.0f}, {0.5f, 3.0f, 40.0f});
        WeaponWall({0.0f, 1.5f, side}, {40.0f, 3.0f, 0.5f});
    }
    WeaponWall({0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 0.5f});
    const int count = static_cast<int>(state.range(0));
    std::vector<PlayCharacter*> fighters;
    std::vector<GameObject*> templates;
    for (int no = 1; no <= 8; ++no) {
        templates.push_back(&builder.BuildTemplate(no));
    }
    for (int i = 0; i < count; ++i) {
        GameObject& object = Object::Instantiate(*templates[static_cast<std::size_t>(i % 8)]);
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        object.transform().SetPosition({14.0f * std::sin(angle), 0.0f, 14.0f * std::cos(angle)});
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        fighter.SetMatch(&match);
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = i + 1;
        info->characterNo = 1 + i % 8;
        info->heightLock = true;
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.speed = 5.0f;
        fighter.hp = 1e9f;
        fighter.ResetCharacter(true);
        fighter.Show();
        fighter.Ready(true);
        // Reloads short enough to keep about 100 weapons out; some rebound
        // and some pass through fighters, so every wall and hit path runs.
        WeaponAbility& ability = *fighter.weaponAbility;
        ability.reloadSpeedPer = 500.0f;
        ability.distancePer = 200.0f;
        ability.reboundWall = i % 3 == 0;
        ability.reboundDamagePer = 80.0f;
        ability.penetrationEnemy = i % 2 == 0;
        match.characterListAll.emplace_back(&object);
        match.characterListLive.emplace_back(&object);
        fighters.push_back(&fighter);
    }
    std::int64_t frame = 0;
    const auto fight = [&] {
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            PlayCharacter& fighter = *fighters[i];
            fighter.currentHP = 1e9f;
            const glm::vec3 at = fighter.transform().position();
            const float flip = (frame / 120 + static_cast<std::int64_t>(i)) % 2 == 0 ? 1.0f : -1.0f;
            fighter.OnMoveTarget({-at.x * 3.0f * flip, 0.0f, -at.z * 3.0f * flip + 1.0f},
                                 i % 3 == 0);
            const float aim = 0.05f * static_cast<float>(frame) + static_cast<float>(i);
            fighter.OnAttack({std::sin(aim), 0.0f, std::cos(aim)});
        }
        engine.RunFrame();
        ++frame;
    };
    const auto flying = [&] {
        int out = 0;
        for (const auto& root : engine.scenes().roots()) {
            const WeaponThrow* weapon =
                root->activeSelf() ? root->GetComponent<WeaponThrow>() : nullptr;
            out += weapon != nullptr && weapon->throwStart ? 1 : 0;
        }
        return out;
    };
    // The pool filled up front, as a match's loading would: the timed frames
    // measure the fighting, not the pool finding its size.
    SceneObjectPool& pool = *SceneObjectPool::instance();
    std::vector<GameObject*> lent;
    for (int kind = 0; kind <= static_cast<int>(WeaponBuilder::Kind::Boomerang); ++kind) {
        for (int i = 0; i < 60; ++i) {
            lent.push_back(&pool.GetItem(
                builder.GetWeapons().Template(static_cast<WeaponBuilder::Kind>(kind))));
        }
    }
    for (GameObject* weapon : lent) {
        pool.ReturnItem(*weapon);
    }
    // Long enough for the crowd's peaks to have sized every list.
    for (int i = 0; i < 1800; ++i) {
        fight();
    }
    double inFlight = 0.0;
    int samples = 0;
    AllocationProbe probe;

    for (auto _ : state) {
        fight();
        if (frame % 16 == 0) {
            state.PauseTiming();
            inFlight += flying();
            ++samples;
            state.ResumeTiming();
        }
    }
    probe.Report(state);
    state.counters["weapons_in_flight"] = samples > 0 ? inFlight / samples : 0.0;
}
BENCHMARK(BM_FightersThrowing)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
