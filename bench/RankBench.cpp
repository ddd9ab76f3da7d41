#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "LoopbackServer.h"
#include "online/RankDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/Base64.h"

namespace gemfall::bench {
namespace {

using test::HttpExchange;
using test::HttpReply;
using test::LoopbackServer;

// A headless engine with the ranking client, its server on loopback:
// keeping connections open as a production server does, or closing each
// after its answer (every request then connects anew).
struct RankScene {
    explicit RankScene(bool keepAlive)
        : server([](const HttpExchange&) { return HttpReply::Text("1&57&1234"); }, keepAlive) {
        manager = &GameObject::Create("RankDataManager").AddComponent<RankDataManager>();
        manager->ServerAddress = server.url();
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame();
        }
    }

    LoopbackServer server;
    Engine engine{HeadlessOptions()};
    RankDataManager* manager = nullptr;
    std::string identity = "ABCDEFGHJKKR" + Base64::Encode("Player");
    int answers = 0;

    void Ask() {
        manager->RequestGetMyRank(identity, [this](int) { ++answers; });
    }

    // Frames, a little apart, until the answers counted reach `count`.
    void RunUntilAnswered(int count) {
        while (answers < count) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            engine.RunFrame();
        }
    }
};

// The frame of the ranking screen when nothing is under way: the baseline
// of the two below, and no allocation.
void BM_RankIdleFrame(benchmark::State& state) {
    RankScene scene(true);
    const AllocationProbe probe;
    for (auto _ : state) {
        scene.engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_RankIdleFrame);

// The frame that sends a request: the form built, the transfer set up and
// handed to the client's thread.
void BM_RankSendFrame(benchmark::State& state) {
    RankScene scene(state.range(0) != 0);
    int asked = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        scene.Ask();
        scene.engine.RunFrame();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        scene.RunUntilAnswered(++asked);
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
// Each of these waits for the server in paused time, many times what it
// times: a tenth of a second of timed frames is thousands of requests.
constexpr double kRequestMinTime = 0.1;

BENCHMARK(BM_RankSendFrame)
    ->ArgName("keepAlive")
    ->Arg(1)
    ->Arg(0)
    ->MinTime(kRequestMinTime)
    ->Unit(benchmark::kMicrosecond);

// The frame that receives the answer: the transfer finished, the answer
// stored, the callback called. The answer has come back before the frame
// begins ("answered_in_frame": the share of frames that took it).
void BM_RankAnswerFrame(benchmark::State& state) {
    RankScene scene(state.range(0) != 0);
    int asked = 0;
    int inTheFrame = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Counted before asking: the client's thread may deliver the
        // request before the next line runs.
        const auto sent = scene.server.requestCount();
        scene.Ask();
        ++asked;
        // Frames until the request is out, then time for the answer to
        // come back.
        while (scene.server.requestCount() == sent) {
            scene.engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const bool waiting = scene.answers < asked;
        state.ResumeTiming();
        const std::uint64_t before = AllocationCount();
        scene.engine.RunFrame();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        inTheFrame += waiting && scene.answers == asked ? 1 : 0;
        scene.RunUntilAnswered(asked);
        state.ResumeTiming();
    }
    state.counters["answered_in_frame"] =
        benchmark::Counter(inTheFrame, benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RankAnswerFrame)
    ->ArgName("keepAlive")
    ->Arg(1)
    ->MinTime(kRequestMinTime)
    ->Unit(benchmark::kMicrosecond);

// Every frame of a request's life, from the one that asks to the one that
// takes the answer, a little apart as frames are: the dearest of them, so
// that work a frame puts off to a later one still counts.
void BM_RankDearestFrame(benchmark::State& state) {
    RankScene scene(state.range(0) != 0);
    int asked = 0;
    for (auto _ : state) {
        ++asked;
        double dearest = 0;
        for (bool first = true; first || scene.answers < asked; first = false) {
            const auto start = std::chrono::steady_clock::now();
            if (first) {
                scene.Ask();
            }
            scene.engine.RunFrame();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            dearest = std::max(dearest, took.count());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.SetIterationTime(dearest);
    }
}
BENCHMARK(BM_RankDearestFrame)
    ->ArgName("keepAlive")
    ->Arg(1)
    ->Arg(0)
    ->MinTime(kRequestMinTime)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The frame of a run's first request, which also starts the HTTP client
// (libcurl set up, its thread started): paid once a run.
void BM_RankFirstRequestFrame(benchmark::State& state) {
    for (auto _ : state) {
        RankScene scene(false);
        const auto start = std::chrono::steady_clock::now();
        scene.Ask();
        scene.engine.RunFrame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        scene.RunUntilAnswered(1);
    }
}
BENCHMARK(BM_RankFirstRequestFrame)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
