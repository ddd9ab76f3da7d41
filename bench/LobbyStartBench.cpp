#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "LoopbackServer.h"
#include "TempFolder.h"
#include "WindowedBench.h"
#include "online/BannerCache.h"
#include "online/BannerManager.h"
#include "platform/core/WallClock.h"
#include "platform/store/Prefs.h"

extern char** environ;

namespace gemfall::bench {
namespace {

namespace fs = std::filesystem;

// Frames the game runs before it quits, two and a half seconds at 60 frames
// a second: the lobby is up after about ten, or after the start-up's wait
// for a silent banner server.
constexpr const char* kFrames = "150";

// The start-up figures the game logs, as "<text> N ms". The lobby's comes
// first: a run without it has failed.
struct Figure {
    const char* counter;
    std::string_view text;
};
constexpr Figure kFigures[] = {
    {"lobby_ms", "Lobby shown "},           {"first_frame_ms", "First frame shown "},
    {"audio_ms", "Audio set up in "},       {"window_ms", "Window and renderer set up in "},
    {"main_scene_ms", "Scene 1 built in "}, {"profile_ms", "Profile loaded in "},
    {"tables_ms", "Game tables read in "},  {"lobby_setup_ms", "Lobby set up in "},
};

// How the banner list answers the start.
enum class Banners {
    // Read from the device: a second start in the period of the last
    // download, the list naming a small video banner (a full-screen one
    // would wait for the player to close it).
    cached,
    // The server refuses the connection, as without a network.
    unreachable,
    // The server takes the request and never answers.
    silent,
};

// The folder as a second start finds it: the terms agreed to, and with
// `cached` the list and its video kept from a download in this period.
void PrepareSecondStart(const fs::path& folder, Banners banners) {
    fs::create_directories(folder / "documents");
    Prefs::Open(folder);
    Prefs::SetInt(BannerManager::kAgreementKey, 1);
    if (banners == Banners::cached) {
        const SystemWallClock clock;
        Prefs::SetInt(BannerManager::kPeriodKey,
                      static_cast<int>(BannerManager::PeriodAt(clock.NowLocal(), 24)));
        const std::string video = "http://127.0.0.1:9/orbit-garden.mp4";
        std::ofstream(folder / "documents" / BannerManager::kListFile)
            << "1\n2\n"
            << video << "\ngemfall.example.orbit\n";
        const BannerCache cache(folder / "documents" / "banners");
        std::ifstream clip(fs::path(GEMFALL_ASSETS_DIR) / "banners" / "orbit-garden.mp4",
                           std::ios::binary);
        std::ostringstream bytes;
        bytes << clip.rdbuf();
        cache.Save(BannerCache::FileNameFor(video), bytes.str(), nullptr);
    }
    Prefs::Close();
}

// Runs the game windowed on this display with the profile in `folder` and
// the banner list at `listUrl`; its console goes nowhere, its log file is
// read back. Empty when it could not be started or failed.
std::string RunGame(const fs::path& folder, const std::string& listUrl) {
    const std::string dataDir = folder.string();
    std::vector<std::string> arguments{
        GEMFALL_EXECUTABLE, "--data-dir", dataDir,         "--frames", kFrames,
        "--seed",           "1",          "--banner-list", listUrl};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    std::ifstream file(folder / "logs" / "gemfall.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number after `text` on the first line holding it.
std::optional<int> FindFigure(const std::string& log, std::string_view text) {
    const auto at = log.find(text);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const char* first = log.data() + at + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, log.data() + log.size(), value);
    return error == std::errc() && end != first ? std::optional<int>(value) : std::nullopt;
}

// From the start of the game's process (the kernel's start time, so loading
// its libraries counts) to the first frame presented with the lobby up,
// windowed at 1280x720 on this display, on a second start (the terms agreed
// to) with the banners as the argument says (Banners): the figure the game
// logs. Also its first frame and the start-up steps it times. One run of the
// executable per iteration; the iteration's time is the lobby's.
void BM_LobbyStartUp(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -s '-screen 0 1280x720x24'");
        return;
    }
    const auto banners = static_cast<Banners>(state.range(0));
    const test::LoopbackServer silent(
        [](const test::HttpExchange&) { return test::HttpReply::Silent(); });
    const std::string listUrl =
        banners == Banners::silent ? silent.url() + "list.txt" : "http://127.0.0.1:9/list.txt";
    std::vector<std::vector<double>> figures(std::size(kFigures));
    for (auto _ : state) {
        const TempFolder folder("gemfall-start-bench");
        if (!folder.path().empty()) {
            PrepareSecondStart(folder.path(), banners);
        }
        const std::string log =
            folder.path().empty() ? std::string() : RunGame(folder.path(), listUrl);
        const std::optional<int> lobby = FindFigure(log, kFigures[0].text);
        if (!lobby) {
            state.SkipWithError(log.empty() ? "the game could not be run on this display"
                                            : "the game quit before the lobby was shown");
            return;
        }
        state.SetIterationTime(*lobby / 1000.0);
        for (std::size_t i = 0; i < std::size(kFigures); ++i) {
            if (const std::optional<int> value = FindFigure(log, kFigures[i].text)) {
                figures[i].push_back(*value);
            }
        }
    }
    for (std::size_t i = 0; i < std::size(kFigures); ++i) {
        state.counters[kFigures[i].counter] = Median(figures[i]);
    }
}
BENCHMARK(BM_LobbyStartUp)
    ->ArgName("banners")
    ->Arg(static_cast<int>(Banners::cached))
    ->Arg(static_cast<int>(Banners::unreachable))
    ->Arg(static_cast<int>(Banners::silent))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace
}  // namespace gemfall::bench
