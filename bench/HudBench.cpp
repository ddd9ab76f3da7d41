/*
 * Measures the match HUD in a headless engine, with the scene built by hand and no real fight
 * behind it. The HUD is set up first, then the fighters, and one lambda drives both the warm-up
 * and the timed loop. Each call places the fighters, raises HUD events on fixed frame counts and
 * runs one engine frame, so runs stay comparable.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/FighterBuilder.h"
#include "content/HudBuilder.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "ui/match/UIPlay.h"

namespace gemfall::bench {
namespace {

// `count` fighters walking in circles under their HP bars and names, with a
// damage number, a hit notice and a kill line every few frames: what a frame
// of the HUD costs with the fight, and what it allocates once warm.
void BM_HudOverFight(benchmark::State& state) {
    Engine engine(HeadlessOptions());
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({0.0f, 18.0f, -14.0f});
    cameraObject.transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    UIPlay& hud = HudBuilder::Build();
    hud.InitUI();
    hud.InitPlay();

    FighterBuilder builder;
    GameObject& fighterTemplate = builder.BuildTemplate(1);
    const int count = static_cast<int>(state.range(0));
    std::vector<PlayCharacter*> fighters;
    for (int i = 0; i < count; ++i) {
        GameObject& object = Object::Instantiate(fighterTemplate);
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        // The match lends the HUD's bars over the fighters.
        fighter.SetMatch(GamePlayManager::instance());
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = i;
        // Fighter 0 alone is blue and the rest are red.
        info->team = i == 0 ? PlayerID::blue : PlayerID::red;
        info->characterNo = 1 + i % 8;
        info->nickName = "Fighter" + std::to_string(i);
        info->heightLock = true;
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.ResetCharacter(true);
        fighter.Ready(true);
        fighters.push_back(&fighter);
    }
    const std::string killer = "Fighter1";
    const std::string victim = "Fighter2";
    std::int64_t frame = 0;
    const auto play = [&] {
        const float t = static_cast<float>(frame) / 60.0f;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            // Half a radian a second, so a lap takes about 754 frames; the second term spaces the
            // fighters evenly, 0.63 radians apart for ten.
            const float angle =
                t * 0.5f + 6.2831853f * static_cast<float>(i) / static_cast<float>(fighters.size());
            fighters[i]->transform().SetPosition(
                {10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)});
        }
        // Fighters are hit in turn and the first argument alternates: frame 6 gives fighter 1 and
        // 1, frame 12 gives fighter 2 and 0. The fighters have already moved, so the number
        // appears over this frame's position.
        if (frame % 6 == 0) {
            const PlayCharacter& hit =
                *fighters[static_cast<std::size_t>(frame / 6) % fighters.size()];
            hud.SetDamageUI(frame % 12 == 0 ? 0 : 1, 25,
                            hit.transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
            hud.SetHit(1);
        }
        if (frame % 20 == 0) {
            hud.SetKillInfo(killer, victim);
        }
        engine.RunFrame();
        ++frame;
    };
    // Events repeat every 60 frames, so this covers four whole patterns. The frame count carries
    // on, and the first timed frame, 240, raises all three events.
    for (int i = 0; i < 240; ++i) {
        play();
    }
    AllocationProbe probe;
    for (auto _ : state) {
        play();
    }
    probe.Report(state);
}
BENCHMARK(BM_HudOverFight)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
