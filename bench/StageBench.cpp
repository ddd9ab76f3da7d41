#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "data/CSVReader.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall::bench {
namespace {

// The main scene's stage list on the shipped stage files.
class StageScene {
public:
    StageScene() : previous_(CSVReader::GetDataFolder()), engine_(HeadlessOptions()) {
        CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
        GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
        StageBuilder::BuildStageList();
        list_ = StageList::instance();
    }
    ~StageScene() { CSVReader::SetDataFolder(previous_); }

    StageList& list() { return *list_; }
    Engine& engine() { return engine_; }

private:
    std::filesystem::path previous_;
    Engine engine_;
    StageList* list_ = nullptr;
};

// What entering a step costs the stage: the old arena destroyed, the next
// one copied from its template, its gems laid.
void BM_StageLoadAndLayGems(benchmark::State& state) {
    StageScene scene;
    const int arena = static_cast<int>(state.range(0));
    for (auto _ : state) {
        StageInfo* stage = scene.list().LoadStage(arena);
        stage->StartPlay();
        benchmark::DoNotOptimize(stage);
        scene.engine().RunFrame();
    }
}
BENCHMARK(BM_StageLoadAndLayGems)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// A respawn's search for a free spawn point among 20 live fighters, once
// warm: it should allocate nothing.
void BM_PlayerSpawnPosition(benchmark::State& state) {
    StageScene scene;
    StageInfo* stage = scene.list().LoadStage(3);
    GamePlayManager* match = GamePlayManager::instance();
    for (const glm::vec3 at : stage->GetPlayerSpawnZoneList(20)) {
        GameObject& fighter = GameObject::Create("Fighter");
        fighter.transform().SetPosition(at);
        match->characterListLive.emplace_back(fighter);
    }
    stage->GetPlayerSpawnPostion();
    stage->playerSpawnList.clear();
    AllocationProbe probe;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage->GetPlayerSpawnPostion());
        // Forget the point at once, so every search sees the same field.
        stage->playerSpawnList.clear();
    }
    probe.Report(state);
}
BENCHMARK(BM_PlayerSpawnPosition);

}  // namespace
}  // namespace gemfall::bench
