/*
 * Times a pooled gem from being taken out to going inactive, with one bot standing on a floor. A
 * single lambda plays the whole round and counts its engine frames, so an iteration spans several
 * frames. It runs first as warm-up and then under the timer, sharing the pool, the bot and the
 * frame counter.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/FighterBuilder.h"
#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/PlayCharacter.h"
#include "match/DropItem.h"
#include "match/GamePlayConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"

namespace gemfall::bench {
namespace {

// One gem's whole round once the pool is warm: borrowed from the pool, laid
// beside a bot, claimed, drawn in over the frames it takes and given back.
void BM_GemPickupCycle(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    GameObject& floor = GameObject::Create("Floor");
    floor.SetLayer(LayerMask::NameToLayer("Floor"));
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    // One unit thick and centred at -0.5, so its top lies at height 0, where the gem is laid.
    floor.AddComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    SceneObjectPool& pool = GameObject::Create("Pool").AddComponent<SceneObjectPool>();
    GameObject::Create("PlayConfig").AddComponent<GamePlayConfig>();
    FighterBuilder builder;
    GameObject& fighterTemplate = builder.BuildTemplate(1);
    GameObject& object = Object::Instantiate(fighterTemplate);
    object.SetActive(true);
    auto& bot = *object.GetComponent<PlayCharacter>();
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = 1;
    info->characterNo = 1;
    info->heightLock = true;
    bot.SetCharacterInfo(info);
    bot.CreateCharacter(true);
    bot.ResetCharacter(true);
    bot.Show();
    bot.Ready(true);
    Collider& body = *object.GetComponent<CharacterController>();
    GameObject& gemTemplate = StageBuilder::BuildGemTemplate();
    int frames = 0;
    const auto cycle = [&] {
        GameObject& gem = pool.GetItem(gemTemplate);
        gem.transform().SetPosition({3.0f, 0.0f, 0.0f});
        DropItem& item = *gem.GetComponent<DropItem>();
        // The pool can hand back a gem from an earlier round, so both flags are set afresh before
        // the claim.
        item.isActive = true;
        item.accuireReserve = false;
        // The contact is reported by hand with the bot's own collider, so the bot need not walk to
        // the gem.
        item.OnCollisionEvent(body);
        // Only the gem going inactive ends the round; there is no frame limit.
        while (gem.activeSelf()) {
            engine.RunFrame();
            ++frames;
        }
    };
    for (int i = 0; i < 8; ++i) {
        cycle();
    }
    // The warm-up rounds counted here too, and would inflate the average below.
    frames = 0;
    AllocationProbe probe;
    for (auto _ : state) {
        cycle();
    }
    probe.Report(state);
    // Divided by the iterations on output: 3000 frames over 100 rounds show as 30.
    state.counters["frames_per_iter"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_GemPickupCycle)->Unit(benchmark::kMicrosecond);

}  // namespace gemfall::bench
