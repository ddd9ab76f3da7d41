#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/ControlsBuilder.h"
#include "content/FighterBuilder.h"
#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/RectTransform.h"
#include "profile/UserDataManager.h"

namespace gemfall::bench {
namespace {

// One frame of the player's fighter steered by the keys, with the stick,
// the controller and the follow camera (range 1) or without them (range 0,
// the keys then steer the fighter directly): what the controls add to a
// frame, and what they allocate once warm.
void BM_ControlsFrame(benchmark::State& state) {
    const bool withControls = state.range(0) != 0;
    Engine engine(HeadlessOptions());
    GameObject& floor = GameObject::Create("Floor");
    floor.SetLayer(LayerMask::NameToLayer("Floor"));
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    FighterBuilder builder;
    GameObject& object = Object::Instantiate(builder.BuildTemplate(1));
    object.SetActive(true);
    auto& fighter = *object.GetComponent<PlayCharacter>();
    // Its footprints come from the match's pool.
    fighter.SetMatch(GamePlayManager::instance());
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = 0;
    info->characterNo = 1;
    info->heightLock = true;
    fighter.SetCharacterInfo(info);
    fighter.CreateCharacter(true);
    fighter.speed = 5.0f;
    fighter.ResetCharacter(true);
    fighter.Show();
    fighter.Ready(true);
    if (withControls) {
        UserDataManager::instance()->userEtcInfo.battleCount = 1;
        ControlsBuilder::BuildCamera().boundary = {-30.0f, 30.0f, -40.0f, 20.0f};
        PlayController& controller = ControlsBuilder::BuildPlayController();
        controller.OnSelectPadMode(false);
        fighter.SetCamera();
        controller.SetCharacter(&fighter);
    }
    InputState& input = engine.input();
    std::int64_t frame = 0;
    // A square walk: each key held for a second.
    const Key keys[] = {Key::W, Key::D, Key::S, Key::A};
    const auto step = [&] {
        const Key key = keys[(frame / 60) % 4];
        for (Key k : keys) {
            input.SetKey(k, k == key);
        }
        if (!withControls) {
            const glm::vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
            fighter.OnMove(dirs[(frame / 60) % 4]);
        }
        engine.RunFrame();
        ++frame;
    };
    for (int i = 0; i < 240; ++i) {
        step();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        step();
    }
    probe.Report(state);
}
BENCHMARK(BM_ControlsFrame)->Arg(0)->Arg(1);

// One drag event on the stick: the conversion to the interface's world,
// the cut to the rim and the knob's placement.
void BM_StickDrag(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    UserDataManager::instance()->userEtcInfo.battleCount = 1;
    PlayController& controller = ControlsBuilder::BuildPlayController();
    controller.OnSelectPadMode(false);
    engine.RunFrame();
    engine.RunFrame();
    MobileInputController& stick = *controller.GetLeftStick();
    PointerEventData data;
    data.position = stick.Background.Get()->screenRect().center();
    const glm::vec2 home = data.position;
    stick.OnPointerDown(data);
    std::int64_t i = 0;
    AllocationProbe probe;
    for (auto _ : state) {
        data.position = home + glm::vec2(static_cast<float>(i % 200) - 100.0f, 60.0f);
        stick.OnDrag(data);
        benchmark::DoNotOptimize(stick.PointPosition);
        ++i;
    }
    probe.Report(state);
}
BENCHMARK(BM_StickDrag);

}  // namespace
}  // namespace gemfall::bench
