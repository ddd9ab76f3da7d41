#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "audio/SoundManager.h"
#include "content/EffectBuilder.h"
#include "content/SoundBuilder.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace gemfall::bench {
namespace {

// Start-up cost of every clip and both music loops.
void BM_BuildAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        SoundSet sounds = SoundBuilder::Build();
        benchmark::DoNotOptimize(sounds);
    }
}
BENCHMARK(BM_BuildAllSounds)->Unit(benchmark::kMillisecond);

// A crowded fight: effect sounds for the player and the others every frame,
// most of them dropped by the full pools, and the frames that lend and take
// back the players.
void BM_EffectSoundsInACrowdedFrame(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const SoundSet& sounds = SoundBuilder::Shared();
    GameObject& object = SoundBuilder::BuildSoundManager();
    SoundManager& manager = *object.GetComponent<SoundManager>();
    engine.RunFrame();
    for (int i = 0; i < 120; ++i) {
        manager.PlayEffectSound(sounds.hit, i % 4);
        engine.RunFrame();
    }
    const AllocationProbe probe;
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            manager.PlayEffectSound(sounds.hit, (frame + i) % 5);
        }
        engine.RunFrame();
        ++frame;
    }
    probe.Report(state);
}
BENCHMARK(BM_EffectSoundsInACrowdedFrame);

// Start-up of the effect pools: the templates and their ten copies each.
void BM_BuildEffectPools(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine{HeadlessOptions()};
            state.ResumeTiming();
            EffectBuilder::BuildEffectManager();
            engine.RunFrame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildEffectPools)->Unit(benchmark::kMillisecond);

// Taking a hit effect, playing it and letting it come back, once warm.
void BM_HitEffectRoundTrip(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    EffectManager& manager = *EffectBuilder::BuildEffectManager().GetComponent<EffectManager>();
    engine.RunFrame();
    const auto roundTrip = [&] {
        Effect* hit = manager.GetEffect(EffectManager::EffectType::PlayerHit01);
        hit->StartPlay(true);
        while (hit->gameObject().activeSelf()) {
            engine.RunFrame();
        }
    };
    roundTrip();
    const AllocationProbe probe;
    for (auto _ : state) {
        roundTrip();
    }
    probe.Report(state);
}
BENCHMARK(BM_HitEffectRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
