#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "WindowedBench.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/GLRenderer.h"

namespace gemfall::bench {
namespace {

// The fight of `gemfall --showcase arenaN` on arena `state.range(0)`, loaded
// and run past its start and the first deaths.
void LoadFight(Engine& engine, int arena) {
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    RegisterScenes(engine.scenes(), "arena" + std::to_string(arena));
    engine.scenes().LoadNow(kShowcaseScene);
    for (int i = 0; i < 20 * 60; ++i) {
        engine.RunFrame();
    }
}

// A whole windowed frame of the arena showcase at 1280x720, presented.
void BM_ArenaShowcaseFrame(benchmark::State& state) {
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    LoadFight(*engine, static_cast<int>(state.range(0)));
    std::vector<double> frameTimes;
    frameTimes.reserve(100000);
    const AllocationProbe probe;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->RunFrame();
        frameTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    probe.Report(state);
    const auto& stats = static_cast<GLRenderer&>(engine->renderer()).lastFrameStats();
    state.counters["median_ms"] = Median(frameTimes);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_ArenaShowcaseFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same fight headless: the fighters' walking, throws, pickups, effects and
// physics without drawing.
void BM_ArenaShowcaseFrameHeadless(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    LoadFight(engine, static_cast<int>(state.range(0)));
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_ArenaShowcaseFrameHeadless)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemfall::bench
