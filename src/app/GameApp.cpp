#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <random>

#include "content/SceneBuilders.h"
#include "platform/AppFolders.h"
#include "platform/Engine.h"
#include "platform/FixedStepClock.h"
#include "platform/Log.h"
#include "platform/RealTimeClock.h"

#ifndef GEMFALL_VERSION
#define GEMFALL_VERSION "0.0.0"
#endif

namespace gemfall {

namespace {

constexpr int kTargetFrameRate = 60;

std::atomic<bool> quitSignalled{false};

void OnQuitSignal(int /*signal*/) {
    quitSignalled.store(true);
}

}  // namespace

int RunGame(const LaunchOptions& options, const std::filesystem::path& executable) {
    const AppFolders folders = AppFolders::Resolve(executable, options.dataDir);
    folders.CreateWritable();
    Log::OpenFile(folders.logs);
    Log::Info("Gemfall ", GEMFALL_VERSION, options.headless ? " (headless)" : "");
    folders.LogAll();

    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    Log::Info("Random seed ", seed);

    EngineOptions engineOptions;
    engineOptions.seed = seed;
    if (options.headless) {
        engineOptions.clock = std::make_unique<FixedStepClock>();
    } else {
        engineOptions.clock = std::make_unique<RealTimeClock>(kTargetFrameRate);
        Log::Info("No window yet: the game runs in real time without one; Ctrl+C quits");
    }
    Engine engine(std::move(engineOptions));
    RegisterScenes(engine.scenes());
    engine.scenes().LoadNow(0);

    // Ctrl+C or a terminating signal ends the loop after the frame, so that
    // everything shuts down in order.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    const std::int64_t limit = options.frames ? *options.frames : -1;
    std::int64_t ran = 0;
    while (!engine.quitRequested() && (limit < 0 || ran < limit)) {
        if (quitSignalled.load()) {
            engine.RequestQuit();
            break;
        }
        engine.RunFrame();
        ++ran;
    }
    Log::Info("Quitting after ", ran, " frames");
    engine.Shutdown();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Log::CloseFile();
    return 0;
}

}  // namespace gemfall
