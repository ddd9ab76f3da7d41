#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace gemfall::bench {
namespace {

// Frames run before measuring: Starts have run and every list has grown to
// its steady size.
constexpr int kWarmFrames = 3;

void WarmUp(Engine& engine) {
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
}

// One headless frame with N components updating, one per object.
void BM_FrameWithUpdates(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        GameObject::Create("Updater").AddComponent<UpdateCounter>();
    }
    WarmUp(engine);
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(100)->Arg(1000)->Arg(10000);

// Starts routines that wait a frame at a time, in one of two ways.
class RoutineHost final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RoutineHost>(*this);
    }

    Routine EveryFrame() {
        for (;;) {
            ++resumes;
            co_await NextFrame();
        }
    }
    // One fixed step of scaled time: due again in every headless frame.
    Routine EveryStep() {
        for (;;) {
            ++resumes;
            co_await WaitSeconds(Time::kFixedStep);
        }
    }

    std::int64_t resumes = 0;
};

// One frame in which N routines are resumed.
void BM_FrameWithRoutines(benchmark::State& state, Routine (RoutineHost::*body)()) {
    Engine engine{HeadlessOptions()};
    RoutineHost& host = GameObject::Create("Routines").AddComponent<RoutineHost>();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        host.StartRoutine((host.*body)());
    }
    WarmUp(engine);
    const std::int64_t before = host.resumes;
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
    // A wait that slips a frame would make the figure look twice as good.
    if (host.resumes - before != count * state.iterations()) {
        state.SkipWithError("a routine was not resumed in every frame");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(BM_FrameWithRoutines, NextFrame, &RoutineHost::EveryFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK_CAPTURE(BM_FrameWithRoutines, WaitSeconds, &RoutineHost::EveryStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);

void BM_ObjectRefGet(benchmark::State& state, bool destroyed) {
    Engine engine{HeadlessOptions()};
    GameObject& target = GameObject::Create("Target");
    ObjectRef<GameObject> ref(target);
    if (destroyed) {
        Object::Destroy(target);
        engine.RunFrame();
    }
    if ((ref.Get() == nullptr) != destroyed) {
        state.SkipWithError("the handle does not tell a destroyed object");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref);
        GameObject* resolved = ref.Get();
        benchmark::DoNotOptimize(resolved);
    }
}
BENCHMARK_CAPTURE(BM_ObjectRefGet, Live, false);
BENCHMARK_CAPTURE(BM_ObjectRefGet, Destroyed, true);

// Making a prop and destroying it, swept by the frame: what a pool saves.
void BM_CreateAndDestroyProp(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    WarmUp(engine);
    const AllocationProbe probe;
    for (auto _ : state) {
        Object::Destroy(MakeProp(true));
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_CreateAndDestroyProp);

// A template of ten objects, two components each: a root, three children
// and two grandchildren under each child.
GameObject& MakeTreeTemplate() {
    GameObject& root = GameObject::Create("Tree");
    root.SetActive(false);
    const auto dress = [](GameObject& node) {
        node.AddComponent<UpdateCounter>();
        node.AddComponent<Marker>();
    };
    dress(root);
    for (int i = 0; i < 3; ++i) {
        GameObject& branch = GameObject::Create("Branch", &root.transform());
        dress(branch);
        for (int j = 0; j < 2; ++j) {
            dress(GameObject::Create("Leaf", &branch.transform()));
        }
    }
    return root;
}

// Copies are destroyed in batches, outside the timing: pausing the timer
// costs more than a tenth of one copy, too much to do it every iteration.
void BM_InstantiateTree(benchmark::State& state) {
    constexpr std::size_t kBatch = 64;
    Engine engine{HeadlessOptions()};
    const GameObject& treeTemplate = MakeTreeTemplate();
    std::vector<GameObject*> copies;
    copies.reserve(kBatch);
    const auto destroyCopies = [&] {
        for (GameObject* copy : copies) {
            Object::DestroyImmediate(*copy);
        }
        copies.clear();
        engine.RunFrame();
    };
    // One batch first, so the scene's root list has room for a whole batch.
    for (std::size_t i = 0; i < kBatch; ++i) {
        copies.push_back(&Object::Instantiate(treeTemplate));
    }
    destroyCopies();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        copies.push_back(&Object::Instantiate(treeTemplate));
        allocations += AllocationCount() - before;
        if (copies.size() == kBatch) {
            state.PauseTiming();
            destroyCopies();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiateTree);

}  // namespace
}  // namespace gemfall::bench
