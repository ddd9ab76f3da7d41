#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "WindowedBench.h"
#include "ai/AICharacter.h"
#include "app/SceneBuilders.h"
#include "content/BrainBuilder.h"
#include "content/FighterFactory.h"
#include "content/StageBuilder.h"
#include "data/CSVReader.h"
#include "data/JsonReader.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "match/ForwardingGamePlayView.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/GLRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UISystem.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"
#include "ui/match/UIPlay.h"

namespace gemfall::bench {
namespace {

namespace fs = std::filesystem;

// A stage number the shipped tables never use.
constexpr int kBenchStage = 90;
constexpr const char* kBenchArena = "bench_arena.json";
constexpr const char* kCrowdArena = "bench_crowd_arena.json";

// The first arena `scale` times as wide, with a spawn grid of `grid` by
// `grid` points 7 m apart and twice the gem points: at 2 and 8 (the bench
// arena), room for 50 fighters at the shipped arenas' density or below; at 4
// and 16 (the crowd arena), for 200.
nlohmann::ordered_json BenchArena(float scale, int grid) {
    JsonReader reader("stages/arena_01.json");
    reader.ReadFile();
    nlohmann::ordered_json arena = *reader.Root().json();
    const auto scaled = [scale](nlohmann::ordered_json& pair) {
        pair[0] = pair[0].get<float>() * scale;
        pair[1] = pair[1].get<float>() * scale;
    };
    for (const char* list : {"floors", "walls", "obstacles"}) {
        for (auto& part : arena[list]) {
            scaled(part["center"]);
            scaled(part["size"]);
        }
    }
    // The walls keep their thickness.
    for (auto& wall : arena["walls"]) {
        auto& size = wall["size"];
        for (int axis = 0; axis < 2; ++axis) {
            if (size[axis].get<float>() <= 2.0f) {
                size[axis] = 1.0f;
            }
        }
    }
    nlohmann::ordered_json gems = nlohmann::ordered_json::array();
    for (auto point : arena["gemPoints"]) {
        gems.push_back(point);
        scaled(point);
        gems.push_back(point);
    }
    arena["gemPoints"] = gems;
    for (auto& point : arena["npcSpawns"]) {
        scaled(point);
    }
    nlohmann::ordered_json spawns = nlohmann::ordered_json::array();
    const float first = -3.5f * static_cast<float>(grid - 1);
    for (int x = 0; x < grid; ++x) {
        for (int z = 0; z < grid; ++z) {
            spawns.push_back(
                {first + 7.0f * static_cast<float>(x), first + 7.0f * static_cast<float>(z)});
        }
    }
    arena["playerSpawns"] = spawns;
    auto& area = arena["battleArea"];
    area["startSize"] = area["startSize"].get<float>() * scale;
    area["finishSize"] = area["finishSize"].get<float>() * scale;
    area["speed"] = area["speed"].get<float>() * scale;
    for (auto& bound : arena["cameraBoundary"]) {
        bound = bound.get<float>() * scale;
    }
    arena["stageName"] = "Bench Square";
    return arena;
}

// The shipped data folder seen through links, plus the bench arena among the
// stage files: the game's own files stay as they are.
class BenchDataFolder {
public:
    BenchDataFolder() {
        std::string pattern = (fs::temp_directory_path() / "gemfall-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
        const fs::path assets = GEMFALL_ASSETS_DIR;
        for (const auto& entry : fs::directory_iterator(assets)) {
            if (entry.path().filename() != "stages") {
                fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
            }
        }
        fs::create_directory(root_ / "stages");
        for (const auto& entry : fs::directory_iterator(assets / "stages")) {
            fs::create_symlink(entry.path(), root_ / "stages" / entry.path().filename());
        }
        CSVReader::SetDataFolder(root_);
        std::ofstream(root_ / "stages" / kBenchArena) << BenchArena(2.0f, 8).dump(1);
        std::ofstream(root_ / "stages" / kCrowdArena) << BenchArena(4.0f, 16).dump(1);
    }
    ~BenchDataFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

private:
    fs::path root_;
};

// The match's screens in a benchmark: the scene's own interface switched to
// the match as in play (the lobby and its stage put away), the HUD drawn or
// hidden; the respawn offer is taken, as a player who watches the
// advertisement would, and no other pop-up opens.
class BenchView final : public ForwardingGamePlayView {
public:
    explicit BenchView(bool hud) : hud_(hud) {}

    void InitPlay() override {
        UIManager& ui = *UIManager::instance();
        ui.InitPlay();
        if (UIPlay* play = ui.GetPlayUI(); play != nullptr && !hud_) {
            play->gameObject().SetActive(false);
        }
    }
    void OpenRespawnOffer(int, int, std::function<void(int)> answer) override { answer(1); }

protected:
    GamePlayView* Forward() const override {
        return hud_ ? UIManager::instance()->GetPlayUI() : nullptr;
    }

private:
    bool hud_;
};

// The main scene with the match of the bench stage: one step of `fighters`
// fighters (the player's among them, steered by a bot brain and too sturdy
// to fall, so the step lasts) of which `total` enter in all, on the bench
// arena. A step that ends, or runs down below three quarters of its
// fighters, is started again.
class BenchMatch {
public:
    BenchMatch(Engine& engine, int fighters, int total, bool hud,
               const char* arenaFile = kBenchArena)
        : engine_(engine) {
        RegisterScenes(engine_.scenes());
        engine_.scenes().LoadNow(1);
        while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
            engine_.RunFrame();
        }
        match_ = GamePlayManager::instance();
        view_ = std::make_unique<BenchView>(hud);
        match_->view = view_.get();

        StageList& stages = *StageList::instance();
        FighterFactory* factory = match_->gameObject().GetComponent<FighterFactory>();
        GameObject* arena = StageBuilder::BuildTemplate(
            arenaFile, nullptr, factory != nullptr ? &factory->builder() : nullptr);
        stages.stageList.emplace_back(arena);

        TableManager& tables = TableManager::instance();
        TableStageInfo row;
        row.StageNo = kBenchStage;
        row.Name = "Bench";
        row.MapIndex = static_cast<int>(stages.stageList.size());
        row.EnemyCount = fighters;
        row.TotalEnemyCount = total;
        row.IsOpen = true;
        // The tables live as long as the program: the row of an earlier run
        // is replaced.
        tables.StageList.GetOrAdd(kBenchStage) = {row};
        if (const auto* strength = tables.EnemyAllocList.Find(1)) {
            const auto bots = *strength;
            tables.EnemyAllocList.GetOrAdd(kBenchStage) = bots;
        }
        minimumLive_ = fighters * 3 / 4;
        Restart();
    }

    // Brings the match into play with enough fighters, outside the timing.
    void EnsurePlay(benchmark::State& state) {
        if (InPlay()) {
            return;
        }
        state.PauseTiming();
        Restart();
        ++restarts_;
        state.ResumeTiming();
    }

    // Plays `frames` frames, restarting the step when it runs down.
    void Warm(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!InPlay()) {
                Restart();
            }
            engine_.RunFrame();
        }
    }

    void Frame() {
        const int entered = match_->activeCharacterCount;
        const int died = match_->dieCharacterCount;
        const std::uint64_t before = AllocationCount();
        engine_.RunFrame();
        const std::uint64_t made = AllocationCount() - before;
        liveSum_ += static_cast<double>(match_->characterListLive.size());
        ++frames_;
        // A frame with a death or a refill is counted apart: those may make
        // or destroy a whole fighter.
        if (match_->activeCharacterCount != entered || match_->dieCharacterCount != died) {
            ++busyFrames_;
            busyAllocations_ += made;
        } else if (made > 0) {
            ++allocatingFrames_;
            quietAllocations_ += made;
        }
    }

    void Report(benchmark::State& state) const {
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["live_avg"] = frames_ > 0 ? liveSum_ / static_cast<double>(frames_) : 0.0;
        state.counters["restarts"] = static_cast<double>(restarts_);
    }

    // Allocations of the frames with no death and no refill, per such frame;
    // how many of them allocated at all; and per frame with a death or refill.
    void ReportAllocations(benchmark::State& state) const {
        // Counted frame by frame, so restarts of the step are left out.
        state.counters["allocs_per_frame"] =
            frames_ > 0 ? static_cast<double>(quietAllocations_ + busyAllocations_) /
                              static_cast<double>(frames_)
                        : 0.0;
        const double quietFrames = static_cast<double>(frames_ - busyFrames_);
        state.counters["allocs_per_quiet_frame"] =
            quietFrames > 0 ? static_cast<double>(quietAllocations_) / quietFrames : 0.0;
        state.counters["allocating_quiet_frames"] = static_cast<double>(allocatingFrames_);
        state.counters["deaths_and_refills"] = static_cast<double>(busyFrames_);
        state.counters["allocs_per_death_or_refill"] =
            busyFrames_ > 0
                ? static_cast<double>(busyAllocations_) / static_cast<double>(busyFrames_)
                : 0.0;
    }

private:
    bool InPlay() const {
        return match_->GetCurrentState() == GamePlayState::play &&
               static_cast<int>(match_->characterListLive.size()) >= minimumLive_;
    }

    void Restart() {
        if (started_) {
            match_->ExitPlay();
            engine_.RunFrame();
        }
        started_ = true;
        match_->StartPlay(kBenchStage, 1);
        PlayCharacter& player = *match_->GetMyCharacter();
        if (!player.AICharacterIns) {
            BrainBuilder::AttachBrain(player, 1);
        }
        // Offers are taken at once, the first skill of each.
        player.hud.IsShowSelectSkill = [] { return false; };
        player.hud.ShowSelectSkills = [this](const std::vector<SkillType>& offer) {
            if (!offer.empty()) {
                match_->SelectMySkill(offer.front());
            }
        };
        while (match_->GetCurrentState() != GamePlayState::play) {
            engine_.RunFrame();
        }
        player.hp = 1e9f;
        player.currentHP = 1e9f;
    }

    Engine& engine_;
    GamePlayManager* match_ = nullptr;
    std::unique_ptr<BenchView> view_;
    int minimumLive_ = 0;
    bool started_ = false;
    int restarts_ = 0;
    double liveSum_ = 0.0;
    std::int64_t frames_ = 0;
    std::int64_t busyFrames_ = 0;
    std::int64_t allocatingFrames_ = 0;
    std::uint64_t busyAllocations_ = 0;
    std::uint64_t quietAllocations_ = 0;
};

// A frame of the play state of one step with `state.range(0)` fighters, as
// the game runs it headless: brains, moving, throwing, hits, gems, physics.
void BM_MatchStep(benchmark::State& state) {
    const BenchDataFolder data;
    Engine engine(HeadlessOptions());
    const int fighters = static_cast<int>(state.range(0));
    BenchMatch match(engine, fighters, fighters, false);
    match.Warm(60);
    for (auto _ : state) {
        match.EnsurePlay(state);
        match.Frame();
    }
    match.Report(state);
}
BENCHMARK(BM_MatchStep)->Arg(10)->Arg(30)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// The same frame in crowds, on an arena four times as wide with room for 200:
// how the frame grows with the fighters, 50 included to compare on the same
// ground.
void BM_MatchCrowd(benchmark::State& state) {
    const BenchDataFolder data;
    Engine engine(HeadlessOptions());
    const int fighters = static_cast<int>(state.range(0));
    BenchMatch match(engine, fighters, fighters, false, kCrowdArena);
    match.Warm(60);
    for (auto _ : state) {
        match.EnsurePlay(state);
        match.Frame();
    }
    match.Report(state);
    match.ReportAllocations(state);
}
BENCHMARK(BM_MatchCrowd)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

// Heap allocations of long play after the first second: bots die and are
// refilled once a second, gems are picked up and laid again, levels bring
// skill offers, weapons fly. Counted per frame over many thousand frames.
void BM_MatchStepAllocations(benchmark::State& state) {
    const BenchDataFolder data;
    Engine engine(HeadlessOptions());
    const int fighters = static_cast<int>(state.range(0));
    // Enough bots to refill the step a good while: at most one joins a second.
    BenchMatch match(engine, fighters, fighters + 200, false);
    match.Warm(60);
    if (std::getenv("GEMFALL_TRACE_ALLOCATIONS") != nullptr) {
        TraceAllocations(true);
    }
    for (auto _ : state) {
        match.EnsurePlay(state);
        match.Frame();
    }
    TraceAllocations(false);
    match.Report(state);
    match.ReportAllocations(state);
}
BENCHMARK(BM_MatchStepAllocations)
    ->Arg(30)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(12000);

// The same step of 30 or 50 fighters in the real window at 1280x720 with the
// real renderer and the match HUD (without it when the second argument is 0,
// to tell the HUD's share): median frame time, and the malloc-family calls of
// its frames (the GL driver's among them).
void BM_MatchStepWindowed(benchmark::State& state) {
    const BenchDataFolder data;
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    const int fighters = static_cast<int>(state.range(0));
    BenchMatch match(*engine, fighters, fighters, state.range(1) != 0);
    match.Warm(60);
    std::vector<double> frameTimes;
    frameTimes.reserve(100000);
    const auto glyphs = [&engine] {
        return engine->ui().GetFont(false).glyphCount() + engine->ui().GetFont(true).glyphCount();
    };
    const int glyphsBefore = glyphs();
    if (std::getenv("GEMFALL_TRACE_ALLOCATIONS") != nullptr) {
        TraceAllocations(true);
    }
    const auto& stats = static_cast<GLRenderer&>(engine->renderer()).lastFrameStats();
    double drawCalls = 0.0;
    int mostDrawCalls = 0;
    for (auto _ : state) {
        match.EnsurePlay(state);
        const auto start = Clock::now();
        match.Frame();
        frameTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        drawCalls += stats.drawCalls;
        mostDrawCalls = std::max(mostDrawCalls, stats.drawCalls);
    }
    TraceAllocations(false);
    match.Report(state);
    match.ReportAllocations(state);
    state.counters["median_ms"] = Median(frameTimes);
    // Rasterised in play instead of while loading.
    state.counters["glyphs_made"] = glyphs() - glyphsBefore;
    // A frame's draws follow what is in view: their mean and the most.
    state.counters["draw_calls"] =
        drawCalls / static_cast<double>(std::max<std::size_t>(frameTimes.size(), 1));
    state.counters["draw_calls_max"] = mostDrawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_MatchStepWindowed)
    ->Args({30, 1})
    ->Args({30, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace
}  // namespace gemfall::bench
