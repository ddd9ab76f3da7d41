#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "core/OnMessage.h"
#include "core/SceneObjectPool.h"
#include "core/UIMessage.h"
#include "core/UIMessageProcess.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace gemfall::bench {
namespace {

// Taking a prop from the pool and giving it back within a frame: the reuse
// that replaces making and destroying it.
void BM_PoolGetAndReturnProp(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    SceneObjectPool& pool = *SceneObjectPool::instance();
    const GameObject& propTemplate = MakeProp(false);
    // The first round makes the copy and grows the pool's lists.
    for (int i = 0; i < 3; ++i) {
        pool.ReturnItem(pool.GetItem(propTemplate));
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        pool.ReturnItem(pool.GetItem(propTemplate));
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_PoolGetAndReturnProp);

// An interface element that reacts to one kind of message.
class MessageListener final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MessageListener>(*this);
    }

    void OnUIMessage(const UIMessage& message) {
        if (message.messageID == UIMessageDefine::RefreshChest) {
            ++received;
        }
    }

    std::int64_t received = 0;
};

void BM_ProcessMessage(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    UIMessageProcess& bus = *UIMessageProcess::instance();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        auto& listener = GameObject::Create("Listener").AddComponent<MessageListener>();
        bus.AddListener(OnMessage::Bind<&MessageListener::OnUIMessage>(listener));
    }
    const UIMessage message{UIMessageDefine::RefreshChest, 1, 0, 0, 0};
    const AllocationProbe probe;
    for (auto _ : state) {
        bus.ProcessMessage(message);
    }
    probe.Report(state);
}
BENCHMARK(BM_ProcessMessage)->Arg(10)->Arg(100);

}  // namespace
}  // namespace gemfall::bench
