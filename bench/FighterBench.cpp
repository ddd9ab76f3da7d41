#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/FighterBuilder.h"
#include "fighter/PlayCharacter.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Transform.h"

namespace gemfall::bench {
namespace {

void Box(const glm::vec3& at, const glm::vec3& size, const char* layer) {
    GameObject& object = GameObject::Create("Box");
    object.SetLayer(LayerMask::NameToLayer(layer));
    object.transform().SetPosition(at);
    object.AddComponent<BoxCollider>().size = size;
}

// A walled arena of 40 by 40 with `count` brain-steered fighters each
// heading for a point across it: what one frame of walking, wall probes,
// turning and clips costs, and what it allocates once warm.
void BM_FightersSteering(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    FighterBuilder builder;
    Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Floor");
    for (const float side : {-20.0f, 20.0f}) {
        Box({side, 1.0f, 0.0f}, {0.5f, 4.0f, 40.0f}, "Wall");
        Box({0.0f, 1.0f, side}, {40.0f, 4.0f, 0.5f}, "Wall");
    }
    GameObject& fighterTemplate = builder.BuildTemplate(1);
    const int count = static_cast<int>(state.range(0));
    std::vector<PlayCharacter*> fighters;
    for (int i = 0; i < count; ++i) {
        GameObject& object = Object::Instantiate(fighterTemplate);
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        object.transform().SetPosition({12.0f * std::sin(angle), 0.0f, 12.0f * std::cos(angle)});
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = i + 1;
        info->characterNo = 1 + i % 8;
        info->heightLock = true;
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.speed = 5.0f;
        fighter.ResetCharacter(true);
        fighter.Show();
        fighter.Ready(true);
        fighters.push_back(&fighter);
    }
    std::int64_t frame = 0;
    const auto steer = [&] {
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            PlayCharacter& fighter = *fighters[i];
            // Straight across the arena, past the far wall, so probes hit.
            const glm::vec3 at = fighter.transform().position();
            const float flip = (frame / 120 + static_cast<std::int64_t>(i)) % 2 == 0 ? 1.0f : -1.0f;
            fighter.OnMoveTarget({-at.x * 3.0f * flip, 0.0f, -at.z * 3.0f * flip + 1.0f},
                                 i % 3 == 0);
        }
        engine.RunFrame();
        ++frame;
    };
    for (int i = 0; i < 240; ++i) {
        steer();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        steer();
    }
    probe.Report(state);
}
BENCHMARK(BM_FightersSteering)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
