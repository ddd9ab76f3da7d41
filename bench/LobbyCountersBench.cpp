#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "platform/core/Engine.h"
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

// The lobby while its counters run: every two seconds gold is won (the
// counter counts, the notice and its sparks show) and the level badge's gauge
// fills for a second. Each change starts its timers (a routine each); the
// frames between them are what the figure is about.
void BM_LobbyCountersRunning(benchmark::State& state) {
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
BENCHMARK(BM_LobbyCountersRunning)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
