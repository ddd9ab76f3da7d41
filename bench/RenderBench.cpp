#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "RenderScene.h"
#include "WindowedBench.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/render/GLRenderer.h"
#include "platform/window/SdlWindow.h"

namespace gemfall::bench {
namespace {

// A whole frame of a busy arena, presented (SwapWindow included): 50 figures
// of 11 parts (~500 triangles each), 100 projectiles, 40 boxes, 200 particles.
void BM_RenderArenaFrame(benchmark::State& state) {
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    BuildRenderScene();
    // Particle systems fill up over their first second; caches and buffers
    // reach their steady size.
    for (int i = 0; i < 90; ++i) {
        engine->RunFrame();
    }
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
BENCHMARK(BM_RenderArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The floor under every windowed frame: clearing and presenting an empty
// picture at 1280x720.
void BM_RenderEmptyFrame(benchmark::State& state) {
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    GameObject::Create("Camera").AddComponent<Camera>();
    for (int i = 0; i < 10; ++i) {
        engine->RunFrame();
    }
    for (auto _ : state) {
        engine->RunFrame();
    }
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

// The same arena headless (the null renderer): what the frame costs before
// anything is drawn, so the difference to the windowed frame is the drawing.
void BM_RenderArenaFrameHeadless(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildRenderScene();
    for (int i = 0; i < 90; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_RenderArenaFrameHeadless)->Unit(benchmark::kMillisecond);

// From nothing to the first frame on screen: SDL video, window, GL context,
// shaders, one frame of the arena and its swap.
void BM_RenderWindowToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = MakeWindowedEngine(state);
        if (!engine) {
            return;
        }
        BuildRenderScene();
        engine->RunFrame();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderWindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace gemfall::bench
