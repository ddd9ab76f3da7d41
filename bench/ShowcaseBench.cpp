#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "WindowedBench.h"
#include "devtools/ShowcaseScene.h"
#include "platform/core/Engine.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall::bench {
namespace {

// The showcase at the load a match reaches: 50 walking figures, 100 small
// props (thrown weapons with trails and gems) and about 200 particles, with
// its interface panel.
ShowcaseOptions MatchLoad() {
    ShowcaseOptions options;
    options.figures = 50;
    options.weapons = 60;
    options.gems = 40;
    options.bursts = 4;
    return options;
}

int LiveParticles() {
    int count = 0;
    for (const ParticleSystem* system : ParticleSystem::enabledSystems()) {
        count += system->particleCount();
    }
    return count;
}

// A whole windowed frame of the showcase at 1280x720, presented.
void BM_ShowcaseFrame(benchmark::State& state) {
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    BuildShowcaseScene(MatchLoad());
    // The fountain fills up and every burst has gone off at least once.
    for (int i = 0; i < 150; ++i) {
        engine->RunFrame();
    }
    std::vector<double> frameTimes;
    frameTimes.reserve(100000);
    int particles = 0;
    const AllocationProbe probe;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->RunFrame();
        frameTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        particles += LiveParticles();
    }
    probe.Report(state);
    const auto& stats = static_cast<GLRenderer&>(engine->renderer()).lastFrameStats();
    state.counters["median_ms"] = Median(frameTimes);
    state.counters["particles"] =
        static_cast<double>(particles) / static_cast<double>(frameTimes.size());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frame headless: walking, physics, particles and the interface's
// layout, without drawing.
void BM_ShowcaseFrameHeadless(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildShowcaseScene(MatchLoad());
    for (int i = 0; i < 150; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_ShowcaseFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemfall::bench
