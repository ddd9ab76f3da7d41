#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/SceneBuilders.h"
#include "core/GameManager.h"
#include "data/CSVReader.h"
#include "platform/Engine.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIUserLv.h"

namespace gemfall::bench {
namespace {

// The main scene started into the lobby on the shipped tables.
void StartLobby(Engine& engine) {
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    RegisterScenes(engine.scenes());
    engine.scenes().LoadNow(1);
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame();
    }
}

// The lobby at rest: the fighter turning on its stand, the gems floating, the
// battle button breathing and the layout fitted to the canvas every frame.
// What a frame costs, and what it allocates once warm.
void BM_LobbyAtRest(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    StartLobby(engine);
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_LobbyAtRest)->Unit(benchmark::kMicrosecond);

// The lobby while its counters run: every two seconds gold is won and the
// level badge's gauge fills for a second. Each change starts its timers (a
// routine each); the frames between them are what the figure is about.
void BM_LobbyCounting(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    StartLobby(engine);
    UIGlobal& global = *UIManager::instance()->GetGlobalUI();
    UserDataManager& profile = *UserDataManager::instance();
    std::int64_t frame = 0;
    const AllocationProbe probe;
    for (auto _ : state) {
        if (frame % 120 == 0) {
            global.GetGoldGem()->RefreshGold(25);
            global.GetLvExp()->ShowGetExp(profile.GetGrade(), profile.GetExp(), 80, nullptr);
        }
        engine.RunFrame();
        ++frame;
    }
    probe.Report(state);
}
BENCHMARK(BM_LobbyCounting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
