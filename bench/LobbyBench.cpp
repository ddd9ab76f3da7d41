#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "TempFolder.h"
#include "WindowedBench.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/WordID.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/GLRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UIDrawList.h"
#include "platform/window/Screen.h"
#include "shell/GameManager.h"
#include "ui/popups/UIPopupCharacterSelect.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopupStageNextStep.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_StageSelect.h"

namespace gemfall::bench {
namespace {

// The settings store in a folder of its own, open as the game has it when
// the main scene loads: the profile is a new one, read and saved there.
class BenchStore {
public:
    BenchStore() : folder_("gemfall-lobby-bench") { Prefs::Open(folder_.path()); }
    ~BenchStore() { Prefs::Close(); }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    TempFolder folder_;
};

// The game's main scene on the shipped tables, loaded into the lobby as the
// game starts. False when it did not load within ten seconds of frames.
bool LoadLobby(Engine& engine, benchmark::State& state) {
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    RegisterScenes(engine.scenes());
    engine.scenes().LoadNow(1);
    for (int i = 0; i < 600; ++i) {
        engine.RunFrame();
        if (GameManager::IsInstance() && GameManager::instance()->isLoaded()) {
            return true;
        }
    }
    state.SkipWithError("the main scene did not reach the lobby");
    return false;
}

// The interface's triangles of the last frame, and the window pixels they
// cover, each layer counted (blending, every covered pixel of every layer is
// drawn): a software rasteriser's cost follows the second.
void ReportInterfaceFill(benchmark::State& state, const UIDrawList& list) {
    double pixels = 0.0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const glm::vec2 a = list.vertices[list.indices[i]].position;
        const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
        const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
        pixels += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    state.counters["ui_triangles"] = static_cast<double>(list.indices.size() / 3);
    state.counters["ui_screens_filled"] =
        pixels / (static_cast<double>(Screen::width()) * static_cast<double>(Screen::height()));
}

// Frames of the lobby, with the stage selection open over it when the
// argument is 1, once the pop-up has grown in and caches are warm: median
// frame time and what a frame allocates.
void RunLobbyFrames(benchmark::State& state, Engine& engine) {
    if (!LoadLobby(engine, state)) {
        return;
    }
    if (state.range(0) != 0) {
        UIPopupManager::Find()->OpenPopup_SelectStage();
    }
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
    }
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    const AllocationProbe probe;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.RunFrame();
        frameTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    probe.Report(state);
    state.counters["median_ms"] = Median(frameTimes);
    ReportInterfaceFill(state, engine.ui().drawList());
}

// A presented frame of the lobby in the real window at 1280x720 with the GL
// renderer, SwapWindow included.
void BM_LobbyFrame(benchmark::State& state) {
    const BenchStore store;
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    RunLobbyFrames(state, *engine);
    const auto& stats = static_cast<GLRenderer&>(engine->renderer()).lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_LobbyFrame)
    ->ArgName("stage_select")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The same frames headless: the frame's cost before anything is drawn.
void BM_LobbyFrameHeadless(benchmark::State& state) {
    const BenchStore store;
    Engine engine(HeadlessOptions());
    RunLobbyFrames(state, engine);
}
BENCHMARK(BM_LobbyFrameHeadless)
    ->ArgName("stage_select")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

enum class PopupKind { StageSelect, Notice, NextStep, CharacterSelect };

GameObject* Open(UIPopupManager& popups, PopupKind kind) {
    switch (kind) {
        case PopupKind::StageSelect: {
            UIPopup_StageSelect* popup = popups.OpenPopup_SelectStage();
            return popup != nullptr ? &popup->gameObject() : nullptr;
        }
        case PopupKind::Notice: {
            UIPopup_Notice* popup =
                popups.OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork, nullptr);
            return popup != nullptr ? &popup->gameObject() : nullptr;
        }
        case PopupKind::NextStep: {
            UIPopupStageNextStep* popup = popups.OpenPopup_StageNextStep(2, 3);
            return popup != nullptr ? &popup->gameObject() : nullptr;
        }
        case PopupKind::CharacterSelect: {
            UIPopupCharacterSelect* popup = popups.OpenPopup_CharacterSelect(0, -1);
            return popup != nullptr ? &popup->gameObject() : nullptr;
        }
    }
    return nullptr;
}

// Opening a pop-up over the lobby, one frame, closing it, one frame, as the
// player does it a second time: heap allocations per open and close (the
// two frames included) and the time of the round. The pop-up must be up
// after the first frame and gone after the second.
void BM_LobbyPopupOpenClose(benchmark::State& state) {
    const BenchStore store;
    Engine engine(HeadlessOptions());
    if (!LoadLobby(engine, state)) {
        return;
    }
    UIPopupManager& popups = *UIPopupManager::Find();
    const auto kind = static_cast<PopupKind>(state.range(0));
    const auto round = [&] {
        GameObject* popup = Open(popups, kind);
        engine.RunFrame();
        const bool shown = popup != nullptr && popup->activeInHierarchy();
        popups.ClosePopup(false);
        engine.RunFrame();
        return shown && !popup->activeInHierarchy() && !popups.IsAnyOpen();
    };
    // The first opening fills the pop-up and grows what it keeps.
    for (int i = 0; i < 2; ++i) {
        if (!round()) {
            state.SkipWithError("the pop-up was not up for one frame and gone the next");
            return;
        }
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        if (!round()) {
            state.SkipWithError("the pop-up was not up for one frame and gone the next");
            return;
        }
    }
    probe.Report(state);
}
BENCHMARK(BM_LobbyPopupOpenClose)
    ->ArgName("popup")
    ->Arg(static_cast<int>(PopupKind::StageSelect))
    ->Arg(static_cast<int>(PopupKind::Notice))
    ->Arg(static_cast<int>(PopupKind::NextStep))
    ->Arg(static_cast<int>(PopupKind::CharacterSelect))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemfall::bench
