#include <benchmark/benchmark.h>

#include <chrono>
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

// A headless engine with the ranking client, its server on loopback.
struct RankScene {
    LoopbackServer server{[](const HttpExchange&) { return HttpReply::Text("1&57&1234"); }};
    Engine engine{HeadlessOptions()};
    RankDataManager* manager = nullptr;
    std::string identity = "ABCDEFGHJKKR" + Base64::Encode("Player");
    int answers = 0;

    RankScene() {
        manager = &GameObject::Create("RankDataManager").AddComponent<RankDataManager>();
        manager->ServerAddress = server.url();
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame();
        }
    }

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
    RankScene scene;
    const AllocationProbe probe;
    for (auto _ : state) {
        scene.engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_RankIdleFrame);

// The frame that sends a request: the form built, the transfer handed to
// libcurl, its connection begun.
void BM_RankSendFrame(benchmark::State& state) {
    RankScene scene;
    int asked = 0;
    for (auto _ : state) {
        scene.Ask();
        scene.engine.RunFrame();
        state.PauseTiming();
        scene.RunUntilAnswered(++asked);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RankSendFrame)->Unit(benchmark::kMicrosecond);

// The frame that receives the answer: the transfer finished, the answer
// read and stored, the callback called. The answer is in the socket before
// the frame begins.
void BM_RankAnswerFrame(benchmark::State& state) {
    RankScene scene;
    int asked = 0;
    int inTheFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Ask();
        ++asked;
        // Frames until the request is out (libcurl connects in one and
        // writes in the next), then time for the answer to come back.
        const auto sent = scene.server.requests().size();
        while (scene.server.requests().size() == sent) {
            scene.engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        state.ResumeTiming();
        scene.engine.RunFrame();
        state.PauseTiming();
        inTheFrame += scene.answers == asked ? 1 : 0;
        scene.RunUntilAnswered(asked);
        state.ResumeTiming();
    }
    state.counters["answered_in_frame"] =
        benchmark::Counter(inTheFrame, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RankAnswerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
