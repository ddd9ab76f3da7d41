#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/SceneBuilders.h"
#include "content/ContentCheck.h"
#include "data/CSVReader.h"
#include "devtools/CareerClock.h"
#include "online/BannerSettings.h"
#include "online/RankSettings.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/AppFolders.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/RealTimeClock.h"
#include "platform/core/ScratchFolder.h"
#include "platform/core/Stopwatch.h"
#include "platform/purchase/StandInPurchaseStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/store/Prefs.h"
#include "platform/window/DesktopOptions.h"
#include "platform/window/SdlWindow.h"
#include "profile/ProfileTransfer.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"

#ifndef GEMFALL_VERSION
#define GEMFALL_VERSION "0.0.0"
#endif

namespace gemfall {

namespace {

std::atomic<bool> quitSignalled{false};

void OnQuitSignal(int /*signal*/) {
    quitSignalled.store(true);
}

void LogSinceStart(std::string_view what) {
    Log::Info(what, " ", static_cast<int>(ProcessClock::SecondsSinceStart() * 1000.0 + 0.5),
              " ms after the start");
}

// The game has loaded and put the lobby up: the frame just run drew it.
bool LobbyIsUp() {
    return GameManager::IsInstance() && GameManager::instance()->isLoaded() &&
           UIManager::IsInstance() && UIManager::instance()->IsLobby();
}

}  // namespace

int RunGame(const LaunchOptions& options, const std::filesystem::path& executable) {
    std::optional<ScratchFolder> scratch;
    std::filesystem::path dataDir = options.dataDir;
    if (options.simulate && dataDir.empty()) {
        // The simulator plays on a new profile of its own, so that it
        // neither changes the player's saves nor depends on them (the same
        // seed plays the same stages every time).
        scratch.emplace("gemfall-simulate");
        if (scratch->path().empty()) {
            std::fprintf(stderr,
                         "gemfall: no folder for the simulation's profile could be made "
                         "in the temporary folder; give one with --data-dir\n");
            return 1;
        }
        dataDir = scratch->path();
    }
    const AppFolders folders = AppFolders::Resolve(executable, dataDir);
    // A value that names what the data folder lacks is a bad command line:
    // refused before anything is made.
    if (const std::string why = CommandLine::CheckAgainstData(options, folders.data);
        !why.empty()) {
        std::fprintf(stderr, "gemfall: %s\nRun 'gemfall --help' for the options.\n", why.c_str());
        return 2;
    }
    folders.CreateWritable();
    Log::OpenFile(folders.logs);
    // Opened at the first event, so the early exits below leave nothing open.
    AnalyticsLog::Open(folders.logs);
    Log::Info("Gemfall ", GEMFALL_VERSION, options.headless ? " (headless)" : "");
    folders.LogAll();

    CSVReader::SetDataFolder(folders.data);
    // The command line's list was checked when it was read: it applies.
    AdStandInSettings ads =
        AdStandInSettings::ReadBuildSettings(folders.data / "config" / "BuildSettings.json");
    if (!options.ads.empty()) {
        ads.ApplyList(options.ads);
    }
    StandInAdNetwork::Use(ads);
    RankSettings ranking = RankSettings::Read(folders.data / RankSettings::kFile);
    ranking.serverOverride = options.rankingServer;
    if (!options.simulate) {
        Log::Info("Ranking server: ", ranking.Address(ranking.serverType));
    }
    RankSettings::Use(std::move(ranking));
    BannerSettings banners = BannerSettings::Read(folders.data / BannerSettings::kFile);
    if (!options.bannerList.empty()) {
        banners.listUrl = options.bannerList;
    }
    // The player's own folder: the install tree is not the game's to write.
    banners.documents = folders.documents;
    BannerSettings::Use(std::move(banners));
    PurchaseStandInSettings purchase =
        PurchaseStandInSettings::ReadBuildSettings(folders.data / "config" / "BuildSettings.json");
    if (!options.purchase.empty()) {
        purchase.ApplyList(options.purchase);
    }
    StandInPurchaseStore::Use(purchase);
    if (options.checkData) {
        const int result = ContentCheck::Run(folders.data);
        Log::CloseFile();
        return result;
    }

    // A folder that is a file, or cannot be written, still plays: in memory,
    // with the player told on screen that nothing is saved.
    const bool storeOpen = Prefs::Open(folders.userData);
    if (!options.exportProfile.empty() || !options.importProfile.empty()) {
        const int result = ProfileTransfer::Run(options.exportProfile, options.importProfile);
        // A screen asked for is shown on the imported profile.
        if (result != 0 || options.screen.empty()) {
            Prefs::Close();
            Log::CloseFile();
            return result;
        }
    }

    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    Log::Info("Random seed ", seed);

    // The command line wins over the saved desktop options.
    const DesktopOptions desktop = DesktopOptions::Load(folders.config);
    const float uiScale = DesktopOptions::NearestUiScale(options.uiScale.value_or(desktop.uiScale));

    EngineOptions engineOptions;
    engineOptions.seed = seed;
    const Stopwatch audioSetUp;
    engineOptions.audio = CreateAudioDevice(options.headless);
    SdlWindow* window = nullptr;
    if (options.career) {
        engineOptions.wallClock = std::make_unique<CareerClock>();
    }
    if (options.headless) {
        engineOptions.clock = std::make_unique<FixedStepClock>();
    } else {
        Log::Info("Audio set up in ", audioSetUp.Milliseconds(), " ms");
        const Stopwatch windowSetUp;
        SdlWindowOptions windowOptions;
        windowOptions.fullscreen = options.fullscreen.value_or(desktop.fullscreen);
        windowOptions.size = options.windowSize.value_or(desktop.windowSize);
        windowOptions.screenshots = folders.screenshots;
        std::unique_ptr<SdlWindow> sdlWindow = SdlWindow::Create(windowOptions);
        if (!sdlWindow) {
            Log::Error("Gemfall needs a display with OpenGL 3.3; use --headless to run without");
            Log::CloseFile();
            return 1;
        }
        std::unique_ptr<GLRenderer> renderer = GLRenderer::Create();
        if (!renderer) {
            Log::CloseFile();
            return 1;
        }
        Log::Info("Window and renderer set up in ", windowSetUp.Milliseconds(), " ms");
        // Where the driver paces presenting, the limiter would only fight it.
        auto clock = std::make_unique<RealTimeClock>(sdlWindow->vsync() ? 0 : desktop.frameLimit);
        window = sdlWindow.get();
        engineOptions.clock = std::move(clock);
        engineOptions.window = std::move(sdlWindow);
        engineOptions.renderer = std::move(renderer);
    }
    Engine engine(std::move(engineOptions));
    engine.ui().SetUserScale(uiScale);
    MainSceneOptions main;
    main.stage = options.stage;
    main.simulate = options.simulate;
    main.matches = options.matches;
    main.career = options.career;
    main.declineRespawn = options.declineRespawn;
    main.autopilot = options.autopilot.value_or(options.simulate ? 1 : 0);
    main.json = options.json;
    main.seed = seed;
    main.screen = options.screen;
    main.dataFolderUnusable = !storeOpen;
    // Simulations play offline.
    main.ranking = !options.simulate;
    // A player's start: the banners, and the terms on the first one.
    StartUpOptions startUp;
    startUp.banners =
        !options.headless && !options.simulate && !options.stage && options.screen.empty();
    startUp.agreement = startUp.banners;
    RegisterScenes(engine.scenes(), options.showcase.value_or(""), main, startUp);
    engine.scenes().LoadNow(options.showcase ? kShowcaseScene : 0);

    // Ctrl+C or a terminating signal ends the loop after the frame, so that
    // everything shuts down in order.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    const bool screenshot = !options.screenshot.empty();
    // A screenshot run needs a frame to show; by default the first.
    const std::int64_t limit = options.frames ? *options.frames : (screenshot ? 1 : -1);
    std::int64_t ran = 0;
    bool lobbyShown = false;
    while (!engine.quitRequested() && (limit < 0 || ran < limit)) {
        if (quitSignalled.load()) {
            engine.RequestQuit();
            break;
        }
        engine.RunFrame();
        ++ran;
        if (window == nullptr) {
            continue;
        }
        if (ran == 1) {
            LogSinceStart("First frame shown");
        }
        if (!lobbyShown && LobbyIsUp()) {
            lobbyShown = true;
            LogSinceStart("Lobby shown");
        }
    }
    int exitCode = engine.exitCode();
    if (screenshot) {
        if (ran == 0) {
            Log::Error("No frame was drawn; ", options.screenshot.string(), " not written");
            exitCode = 1;
        } else if (engine.renderer().SaveScreenshot(options.screenshot)) {
            Log::Info("Frame ", ran, " written to ", options.screenshot.string());
        } else {
            exitCode = 1;
        }
    }
    Log::Info("Quitting after ", ran, " frames");
    engine.Shutdown();
    Prefs::Close();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    AnalyticsLog::Close();
    Log::CloseFile();
    return exitCode;
}

}  // namespace gemfall
