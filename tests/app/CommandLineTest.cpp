/*
 * Checks the command line in two ways. The CommandLineTest cases call CommandLine::Parse and
 * CheckAgainstData inside this process and look at the options, the exit code and the captured
 * stderr. The GemfallExecutableTest cases start the built program through RunGemfall, which waits
 * for it to end and returns its exit code with stdout and stderr as one text, so they judge a run
 * by its printed lines and the files it leaves. Parse knows nothing of the data folder, so a
 * well-formed number for a stage that does not exist passes there and is refused in the second
 * step.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/CommandLine.h"
#include "online/BannerManager.h"
#include "platform/store/Prefs.h"

// POSIX leaves this declaration to the program. RunGemfall walks the list to build the environment
// of the process it starts.
extern char** environ;

namespace gemfall::test {
namespace {

// Parse takes the arguments without the program's name, so an empty list is a plain start.
TEST(CommandLineTest, ParsesTheOptions) {
    const CommandLine parsed = CommandLine::Parse(
        {"--headless", "--frames", "600", "--seed", "1", "--data-dir", "/tmp/somewhere"});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->headless);
    EXPECT_EQ(parsed.options->frames, 600);
    EXPECT_EQ(parsed.options->seed, 1u);
    EXPECT_EQ(parsed.options->dataDir, "/tmp/somewhere");

    // Options left out must read as unset instead of taking a made-up value, so that the code
    // using them can tell "not asked" from a choice.
    const CommandLine plain = CommandLine::Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->headless);
    EXPECT_FALSE(plain.options->frames);
    EXPECT_FALSE(plain.options->seed);
    EXPECT_FALSE(plain.options->fullscreen) << "left to the desktop options";
    EXPECT_FALSE(plain.options->windowSize);
    EXPECT_FALSE(plain.options->uiScale);
    EXPECT_TRUE(plain.options->screenshot.empty());
    EXPECT_FALSE(plain.options->showcase);
}

TEST(CommandLineTest, ParsesTheWindowOptions) {
    // An empty optional here means that the option must stay unset. That is not the same as false:
    // -w has to give false, while a row with just a size leaves fullscreen open.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<bool> fullscreen;
        std::optional<glm::ivec2> windowSize;
        std::optional<float> uiScale;
    };
    // 320x240 and 7680x4320 are the smallest and largest sizes taken, both inclusive; the bad
    // command lines below hold their neighbours 319, 239 and 7681. The rows also cover a capital X
    // between the numbers and a value joined to its option by an equals sign.
    const std::vector<Case> cases = {
        {{"-f"}, true, {}, {}},
        {{"--fullscreen"}, true, {}, {}},
        {{"-w"}, false, {}, {}},
        {{"--windowed", "-s", "1600x900"}, false, glm::ivec2(1600, 900), {}},
        {{"--size", "320x240"}, {}, glm::ivec2(320, 240), {}},
        {{"-s", "7680X4320"}, {}, glm::ivec2(7680, 4320), {}},
        {{"--ui-scale", "1.5"}, {}, {}, 1.5f},
        {{"--ui-scale=0.75", "-f"}, true, {}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const CommandLine parsed = CommandLine::Parse(c.arguments);
        ASSERT_TRUE(parsed.options);
        EXPECT_EQ(parsed.options->fullscreen, c.fullscreen);
        EXPECT_EQ(parsed.options->windowSize, c.windowSize);
        EXPECT_EQ(parsed.options->uiScale, c.uiScale);
    }
    const CommandLine shot =
        CommandLine::Parse({"--screenshot", "/tmp/frame.png", "--frames", "30", "--showcase"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(shot.options->screenshot, "/tmp/frame.png");
    EXPECT_EQ(shot.options->frames, 30);
    // --showcase with no name after it is present but empty, which must stay distinct from the
    // unset option of a plain start.
    EXPECT_EQ(shot.options->showcase, std::optional<std::string>(""));
    // An arena may be named with or without a number. Parse looks at the form alone, so arena0 and
    // arenax are refused there, while arena9 gets through and fails against the data.
    for (const std::string name : {"town", "arena", "arena3", "controls", "hud"}) {
        const CommandLine stage = CommandLine::Parse({"--showcase", name});
        ASSERT_TRUE(stage.options) << name;
        EXPECT_EQ(stage.options->showcase, name);
    }
    const CommandLine stage = CommandLine::Parse({"--stage", "2", "--headless"});
    ASSERT_TRUE(stage.options);
    EXPECT_EQ(stage.options->stage, 2);
    EXPECT_FALSE(CommandLine::Parse({}).options->stage);
}

TEST(CommandLineTest, BadCommandLinesExitWithTwo) {
    // The rows cover unknown options, missing values, malformed or out-of-range numbers, and
    // options that exclude each other, such as -f with -w or --stage with --showcase.
    // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit seed can hold, and
    // 1e400 is beyond what a double can hold.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "-1"},
        {"--frames", "many"},
        {"--seed"},
        {"stray"},
        {"-s", "1600"},
        {"-s", "widexhigh"},
        {"-s", "1600x900x2"},
        {"-s", "x900"},
        {"-s", "319x240"},
        {"-s", "320x239"},
        {"-s", "7681x4320"},
        {"-s", "1600x-900"},
        {"--size"},
        {"--ui-scale", "0"},
        {"--ui-scale", "-1"},
        {"--ui-scale", "big"},
        {"-f", "-w"},
        {"--headless", "--screenshot", "frame.png"},
        {"--showcase", "arena0"},
        {"--showcase", "arenax"},
        {"--showcase", "lobby"},
        {"--stage", "0"},
        {"--stage", "two"},
        {"--stage", "2", "--showcase"},
        {"--seed", "-5"},
        {"--seed", "18446744073709551616"},
        {"--frames", "1e400"},
        {"--frames", "99999999999999999999"},
        {"--matches", "0", "--simulate", "--headless", "--stage", "1"},
        {"--autopilot", "-1", "--stage", "1"},
        {"--ui-scale", "inf"},
    };
    for (const auto& arguments : cases) {
        // The capture has to begin before Parse writes its message and end straight after, because
        // googletest allows one stderr capture at a time and the next row starts another.
        testing::internal::CaptureStderr();
        const CommandLine parsed = CommandLine::Parse(arguments);
        const std::string error = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(arguments.front());
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(error.find("--help"), std::string::npos) << "says where to look";
        // A person's message quotes the value, never a type's limits.
        EXPECT_EQ(error.find("1797693"), std::string::npos) << error;
        EXPECT_EQ(error.find("not in range"), std::string::npos) << error;
    }
    // One message is pinned word for word: the option, what it expects, and the value just as it
    // was typed.
    testing::internal::CaptureStderr();
    CommandLine::Parse({"--seed", "-5"});
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "--seed: expected a seed, a whole number 0 or more, got '-5'"),
              std::string::npos);
}

// Values that name what the data folder must hold are checked against it.
TEST(CommandLineTest, TheAdsListIsKeptAsGivenAndABadOneNamesWhatIsWrong) {
    // The list is kept as the text that was typed, though Parse has already examined it: the rows
    // below are refused at this same step.
    const CommandLine parsed = CommandLine::Parse({"--ads", "fill=0.5,fail=nofill"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->ads, "fill=0.5,fail=nofill");

    // One row has an unknown key, one a number that is too large, and one an unknown word as the
    // value.
    for (const char* bad : {"speed=2", "fill=2", "fail=often"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        const CommandLine refused = CommandLine::Parse({"--ads", bad});
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(refused.options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(error.find("--ads"), std::string::npos) << error;
        // The part before the equals sign must appear in the message, so "speed=2" looks for
        // "speed". Naming the option alone would not tell the player which entry of the list is
        // wrong.
        EXPECT_NE(error.find(std::string(bad).substr(0, std::string(bad).find('='))),
                  std::string::npos)
            << error;
    }
}

TEST(CommandLineTest, TheRankingServerIsAnHttpAddressWithAHost) {
    const CommandLine parsed = CommandLine::Parse({"--ranking-server", "http://127.0.0.1:9999/"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->rankingServer, "http://127.0.0.1:9999/");
    // In order: no scheme, a scheme other than http, http with no host after it, and a file
    // address.
    for (const char* bad : {"127.0.0.1:9999", "ftp://rank.example/", "http://", "file:///tmp"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        const CommandLine refused = CommandLine::Parse({"--ranking-server", bad});
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(refused.options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(error.find("--ranking-server"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, TheBannerListIsAnHttpAddress) {
    const CommandLine parsed =
        CommandLine::Parse({"--banner-list", "https://banners.example/list.txt"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->bannerList, "https://banners.example/list.txt");
    // The same rule as for the ranking server, with https among the accepted schemes: an address
    // with no scheme or with another one is refused.
    for (const char* bad : {"banners.example/list.txt", "file:///etc/passwd", "ftp://b/list"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        const CommandLine refused = CommandLine::Parse({"--banner-list", bad});
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(refused.options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(error.find("--banner-list"), std::string::npos) << error;
    }
}

// CheckAgainstData returns its complaint as text, and an empty text means that the options fit the
// data. Parse has to accept every row first, since these numbers are well formed and just the data
// can rule them out.
TEST(CommandLineTest, StagesArenasAndBrainsAreCheckedAgainstTheData) {
    struct Case {
        std::vector<std::string> arguments;
        // Empty: accepted.
        std::string why;
    };
    // The expected messages quote the ranges of the shipped tables, so adding a stage, an arena or
    // a bot brain means changing them here too. Autopilot 0 is accepted although the brains start
    // at 1, because it stands for no brain.
    const std::vector<Case> cases = {
        {{"--stage", "10"}, ""},
        {{"--stage", "99"},
         "--stage 99: there is no such stage; the stage table has stages 1 to 10"},
        {{"--showcase", "arena5"}, ""},
        {{"--showcase", "arena9"},
         "--showcase arena9: there is no arena 9; stages/stages.json lists arenas 1 to 5"},
        {{"--stage", "1", "--autopilot", "5"}, ""},
        {{"--stage", "1", "--autopilot", "0"}, ""},
        {{"--stage", "1", "--autopilot", "9"},
         "--autopilot 9: there is no bot brain 9; config/AIConfig.json has brains 1 to 5 (0: "
         "none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const CommandLine parsed = CommandLine::Parse(c.arguments);
        ASSERT_TRUE(parsed.options);
        EXPECT_EQ(CommandLine::CheckAgainstData(*parsed.options, GEMFALL_ASSETS_DIR), c.why);
    }
    // A folder without any stage table must give an ordinary message that there are no stages, not
    // a range with nothing in it.
    const auto empty = std::filesystem::path(testing::TempDir()) /
                       ("gemfall-no-assets-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    const CommandLine stage = CommandLine::Parse({"--stage", "1"});
    EXPECT_EQ(CommandLine::CheckAgainstData(*stage.options, empty),
              "--stage 1: there is no such stage; the stage table has none");
    std::filesystem::remove_all(empty);
}

// Runs the real executable; returns its exit code and what it printed.
struct ProcessResult {
    // Stays -1 when the program could not be started, and is also -1 when a signal ended it, so
    // neither can pass for a real exit code such as 0 or 2.
    int exitCode = -1;
    std::string output;
};

// With `home`, the run's HOME and XDG folders are there instead; with
// `executable`, the program is started by that path (a link beside a data
// folder of the test's own).
ProcessResult RunGemfall(const std::vector<std::string>& arguments,
                         const std::filesystem::path& home = {},
                         const std::filesystem::path& executable = GEMFALL_EXECUTABLE) {
    // One file per run: CTest runs tests side by side.
    static int runs = 0;
    // The process id keeps test processes apart and the counter keeps the runs within one process
    // apart, as in the career test, which starts the program several times.
    const auto outputFile =
        std::filesystem::path(testing::TempDir()) /
        ("gemfall-run-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt");
    std::vector<std::string> argv{executable.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Never the ranking server a developer may run on this machine: a port
    // nothing listens on, unless the test names one.
    if (std::find(arguments.begin(), arguments.end(), "--ranking-server") == arguments.end()) {
        // The search matches the option as an entry of its own, so a test with its own address
        // must pass option and value as two entries; the joined form with an equals sign would get
        // this default added as well.
        argv.insert(argv.end(), {"--ranking-server", "http://127.0.0.1:9/"});
    }
    // Nor the banners it may serve.
    if (std::find(arguments.begin(), arguments.end(), "--banner-list") == arguments.end()) {
        argv.insert(argv.end(), {"--banner-list", "http://127.0.0.1:9/list.txt"});
    }
    // posix_spawn wants a null-terminated array of pointers. They point into the strings of argv,
    // so argv must be complete by now: a later insert could move the strings and leave the
    // pointers dangling.
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added. Stdout must be the file
    // before stderr is made a copy of it; the other way round, stderr would keep going to the
    // test's own stream.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // A copy of the descriptor shares its file position, so the two streams follow each other in
    // the file and do not overwrite one another.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view entry(*v);
        // XDG_ entries are dropped and not set again, so that their usual defaults below the new
        // HOME apply. Without `home` the environment is passed on whole.
        const bool moved =
            !home.empty() && (entry.starts_with("HOME=") || entry.starts_with("XDG_"));
        if (!moved) {
            variables.emplace_back(entry);
        }
    }
    if (!home.empty()) {
        variables.push_back("HOME=" + home.string());
    }
    // Built once `variables` has stopped growing, for the same reason as `raw` above.
    std::vector<char*> env;
    for (auto& v : variables) {
        env.push_back(v.data());
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    ProcessResult run;
    // posix_spawn takes the path as it stands, without searching PATH, and returns 0 on success.
    // On failure the wait is skipped and the result keeps its -1.
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), env.data()) == 0) {
        int status = 0;
        // The wait has no time limit, so a caller has to pass arguments that let the run end by
        // itself, such as --frames or --simulate.
        waitpid(pid, &status, 0);
        // WEXITSTATUS has a meaning just after a normal exit, so WIFEXITED is asked first.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child has ended by now, so the file is complete. If it was never made, the output stays
    // empty and searches for expected lines fail.
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::filesystem::remove(outputFile);
    return run;
}

TEST(GemfallExecutableTest, HeadlessRunOfTheMainSceneExitsCleanly) {
    const auto dataDir = std::filesystem::path(testing::TempDir()) /
                         ("gemfall-headless-run-" + std::to_string(getpid()));
    // Process ids are used again over time, so a folder left by an earlier aborted run may bear
    // this name. Its old log would satisfy the check for the log file below.
    std::filesystem::remove_all(dataDir);
    const ProcessResult run = RunGemfall(
        {"--headless", "--frames", "600", "--seed", "1", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Loading scene 1 (Main)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Quitting after 600 frames"), std::string::npos);
    EXPECT_EQ(run.output.find("Lobby shown"), std::string::npos) << "nothing is shown headless";
    EXPECT_TRUE(std::filesystem::exists(dataDir / "logs" / "gemfall.log"));
    std::filesystem::remove_all(dataDir);
}

TEST(GemfallExecutableTest, ADeveloperMatchStartsTheStageAsked) {
    const auto dataDir = std::filesystem::path(testing::TempDir()) /
                         ("gemfall-stage-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    const ProcessResult run = RunGemfall({"--headless", "--stage", "2", "--frames", "300", "--seed",
                                          "1", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Developer match: stage 2"), std::string::npos) << run.output;
    std::filesystem::remove_all(dataDir);
}

TEST(GemfallExecutableTest, TheSimulatorPrintsTheSameJsonForTheSameSeed) {
    // Without --data-dir the simulator plays on a profile of its own: the
    // player's folders stay untouched, and what one run won does not change
    // the next.
    const auto home = std::filesystem::path(testing::TempDir()) /
                      ("gemfall-simulate-home-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // Both runs share the arguments and the home folder, so anything the first one saved there
    // would be found by the second.
    const auto run = [&] {
        return RunGemfall({"--headless", "--simulate", "--stage", "1", "--matches", "2", "--seed",
                           "11", "--json"},
                          home);
    };
    const ProcessResult first = run();
    const ProcessResult second = run();
    // Checked after both runs and before the folder is removed. Program output does not count,
    // since RunGemfall keeps it in a file outside this folder.
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing written under HOME";
    std::filesystem::remove_all(home);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    const std::size_t start = first.output.find("{\"stage\":1");
    ASSERT_NE(start, std::string::npos) << first.output;
    // The result is a single line among other output, so it is cut from its opening brace to the
    // next line break. If no break follows, the length is larger than what is left and substr
    // takes the rest.
    const std::string json = first.output.substr(start, first.output.find('\n', start) - start);
    EXPECT_NE(json.find("\"matches\":[{\"cleared\":"), std::string::npos) << json;
    // What the balance work reads: who killed whom, the gems, the brains' time.
    for (const char* field : {"\"deaths\":{\"player\":[", "\"bot\":[", "\"monster\":[",
                              "\"gems\":", "\"playerGems\":", "\"botDecisionShare\":[",
                              "\"autopilotDecisionShare\":["}) {
        EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
    }
    // Only the result line has to repeat; the rest of the two outputs is not compared.
    EXPECT_NE(second.output.find(json), std::string::npos) << second.output;
    // The autopilot, not the idle stick, steers the player's fighter: it
    // walks over gems in every match.
    const std::string gems = "\"playerGems\":";
    int matches = 0;
    // Finds each occurrence of the key in turn. stoi reads the digits right after it and stops at
    // the comma or brace, so the surrounding JSON needs no parser.
    for (std::size_t at = json.find(gems); at != std::string::npos; at = json.find(gems, at + 1)) {
        ++matches;
        EXPECT_GT(std::stoi(json.substr(at + gems.size())), 0) << json;
    }
    // Must equal the --matches value. It also keeps the loop from passing without having found a
    // single entry.
    EXPECT_EQ(matches, 2) << json;
}

TEST(GemfallExecutableTest, ACareerPlaysTheStagesInOrderTheSameForTheSameSeed) {
    const TempDir data("career");
    const auto run = [&](const char* seed) {
        // The folder is named after the seed and emptied first, so running seed 3 a second time
        // starts from no progress, just as the first run did.
        const auto dir = data.path() / seed;
        std::filesystem::remove_all(dir);
        // A fighter that stands loses soon: the short run plays the lost
        // stage again.
        return RunGemfall({"--headless", "--simulate", "--career", "--matches", "2", "--seed", seed,
                           "--json", "--decline-respawn", "--autopilot", "0", "--data-dir",
                           dir.string()});
    };
    const ProcessResult first = run("3");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::size_t start = first.output.find("{\"career\":true");
    ASSERT_NE(start, std::string::npos) << first.output;
    const std::string json = first.output.substr(start, first.output.find('\n', start) - start);
    // Both of the two matches go to stage 1, because a lost stage is tried again: hence two tries
    // and no clear.
    EXPECT_NE(json.find("\"stages\":[{\"stage\":1,\"tries\":2,\"cleared\":false"),
              std::string::npos)
        << json;
    for (const char* field :
         {"\"respawn\":false,", "\"level\":1,", "\"grade\":", "\"stepSeconds\":[",
          "\"medianStepSeconds\":", "\"timedOutSteps\":"}) {
        EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
    }
    // The whole result line of the first run must turn up unchanged in a fresh run.
    EXPECT_NE(run("3").output.find(json), std::string::npos) << "the same seed, the same career";

    // The simulator needs exactly one of --stage and --career: both together, or neither, are
    // refused with 2. --frames 1 is passed along in both runs.
    const ProcessResult both =
        RunGemfall({"--headless", "--simulate", "--career", "--stage", "2", "--frames", "1"});
    EXPECT_EQ(both.exitCode, 2) << both.output;
    const ProcessResult neither = RunGemfall({"--headless", "--simulate", "--frames", "1"});
    EXPECT_EQ(neither.exitCode, 2) << neither.output;
    EXPECT_NE(neither.output.find("--stage or --career"), std::string::npos) << neither.output;
}

// The game started through a link in a folder of its own, beside an assets
// folder that the test fills.
class OwnAssets {
public:
    OwnAssets() {
        // Makes the parent folder too, which has to exist before the link can be put in it. The
        // assets folder starts empty, which is itself one of the tested cases.
        std::filesystem::create_directories(dir_.path() / "assets");
        std::filesystem::create_symlink(GEMFALL_EXECUTABLE, executable());
    }
    std::filesystem::path assets() const { return dir_.path() / "assets"; }
    std::filesystem::path executable() const { return dir_.path() / "gemfall"; }
    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    // The files are real copies, so a test can damage them without touching the shipped ones. Call
    // it once per object: without an overwrite option, the copy throws on files that are already
    // there.
    void CopyShipped() const {
        std::filesystem::copy(GEMFALL_ASSETS_DIR, assets(),
                              std::filesystem::copy_options::recursive);
    }

private:
    TempDir dir_{"own-assets"};
};

// A stage that is not there is a bad command line; a step that cannot start
// ends the simulator with 1; neither runs for ever.
TEST(GemfallExecutableTest, AStageThatIsNotThereOrCannotStartEndsTheRunSayingWhy) {
    const TempDir data("no-stage");
    const ProcessResult missing = RunGemfall(
        {"--headless", "--stage", "99", "--frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("--stage 99: there is no such stage; the stage table has "
                                  "stages 1 to 10"),
              std::string::npos)
        << missing.output;

    // Nothing is copied here, so the program finds an assets folder without a stage table.
    const OwnAssets empty;
    const ProcessResult nothing = RunGemfall(
        {"--headless", "--simulate", "--stage", "1", "--data-dir", empty.dataDir().string()}, {},
        empty.executable());
    EXPECT_EQ(nothing.exitCode, 2) << nothing.output;
    EXPECT_NE(nothing.output.find("the stage table has none"), std::string::npos) << nothing.output;

    // A line-up of a billion fighters is no step of stage 1.
    const OwnAssets crowd;
    crowd.CopyShipped();
    const auto table = crowd.assets() / "Table" / "Table_StageList.csv";
    std::string text = TempDir::Read(table);
    const std::string row = "UI/Stage/Stage_01,1,5,6,";
    // Changes the 6 at the end of this stretch to a billion and leaves the rest of the row alone.
    // If the shipped row no longer reads like this, find returns npos and replace throws, so the
    // test fails instead of running on unchanged data.
    text.replace(text.find(row), row.size(), "UI/Stage/Stage_01,1,5,1000000000,");
    TempDir::Write(table, text);
    const ProcessResult crowded = RunGemfall(
        {"--headless", "--simulate", "--stage", "1", "--data-dir", crowd.dataDir().string()}, {},
        crowd.executable());
    EXPECT_EQ(crowded.exitCode, 2) << crowded.output;
    // The row is left out of the table when it is read, so the range now starts at 2 and the
    // message points to the command that explains refused rows.
    EXPECT_NE(crowded.output.find("--stage 1: there is no such stage; the stage table has stages "
                                  "2 to 10 (and rows it cannot take: see gemfall --check-data)"),
              std::string::npos)
        << crowded.output;

    const OwnAssets broken;
    broken.CopyShipped();
    const auto arena = broken.assets() / "stages" / "arena_01.json";
    std::string stage = TempDir::Read(arena);
    // 11 is the length of the searched text, from the quote to the opening bracket. A bare 5
    // becomes the first entry, so the file is still valid JSON but entry 0 is a number, not an
    // object.
    stage.replace(stage.find("\"floors\": ["), 11, "\"floors\": [5, ");
    TempDir::Write(arena, stage);
    const ProcessResult cannot = RunGemfall({"--headless", "--simulate", "--stage", "1", "--seed",
                                             "1", "--data-dir", broken.dataDir().string()},
                                            {}, broken.executable());
    EXPECT_EQ(cannot.exitCode, 1) << cannot.output;
    // The output must hold both the cause, with file and entry, and its result, the step that
    // cannot start. The second line alone would not tell where to look.
    EXPECT_NE(cannot.output.find("stages/arena_01.json: 'floors[0]' is 5 where an object belongs"),
              std::string::npos)
        << cannot.output;
    EXPECT_NE(cannot.output.find("Stage 1 step 1 cannot start: its arena 1 is not there"),
              std::string::npos)
        << cannot.output;
}

// A data folder that is a file, or one that cannot be made, still starts the
// game, and the player is told that nothing will be saved.
TEST(GemfallExecutableTest, AnUnusableDataFolderStillPlaysAndThePlayerIsTold) {
    const TempDir dir("unusable");
    const auto file = dir.path() / "a-file";
    TempDir::Write(file, "not a folder");
    // The first path exists but is a plain file, so no folders can be made below it. The second
    // lies in /proc, where the kernel allows no new folders, not even for root.
    for (const std::filesystem::path& folder :
         {file, std::filesystem::path("/proc/gemfall-cannot-be-made")}) {
        SCOPED_TRACE(folder.string());
        const ProcessResult run = RunGemfall(
            {"--headless", "--frames", "200", "--seed", "1", "--data-dir", folder.string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("The player is told that progress is not being saved"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("Quitting after 200 frames"), std::string::npos);
    }
}

TEST(GemfallExecutableTest, HelpVersionAndUnknownOptions) {
    const ProcessResult help = RunGemfall({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const ProcessResult version = RunGemfall({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("gemfall "), std::string::npos);
    // The message has to repeat the unknown option, so that a typing mistake can be spotted.
    const ProcessResult bad = RunGemfall({"--no-such-option"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--no-such-option"), std::string::npos);
}

TEST(GemfallExecutableTest, ScreenshotRunWritesTheFrameOrFailsSaying) {
    // A windowed run needs an X display. Without one the test is skipped, not failed, so the
    // headless tests still count on such machines.
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no DISPLAY: run under xvfb-run for the windowed tests";
    }
    const auto dataDir = std::filesystem::path(testing::TempDir()) /
                         ("gemfall-screenshot-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const auto picture = dataDir / "frame.png";
    const ProcessResult run =
        RunGemfall({"--screenshot", picture.string(), "--frames", "3", "-s", "640x360", "--seed",
                    "1", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("First frame shown"), std::string::npos) << run.output;
    // The checks below read this file, so the test stops here if it is missing.
    ASSERT_TRUE(std::filesystem::exists(picture));
    // A PNG's header gives its size: big-endian width and height at byte 16.
    std::ifstream in(picture, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the length and name of the first chunk, then 4 bytes
    // each of width and height. They start as zeros, so a file that is too short fails the
    // comparisons.
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    EXPECT_EQ(header[1], 'P');
    // The two low bytes are enough for sizes below 65536. A width of 640 is stored as 2 and 128,
    // and 2 * 256 + 128 = 640; a height of 360 is 1 and 104.
    EXPECT_EQ((header[18] << 8) | header[19], 640);
    EXPECT_EQ((header[22] << 8) | header[23], 360);

    // The folder "missing" is never made, so the picture has nowhere to go. The run must then end
    // with an error, not just leave the file out.
    const ProcessResult failed =
        RunGemfall({"--screenshot", (dataDir / "missing" / "frame.png").string(), "--frames", "1",
                    "--data-dir", dataDir.string()});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.output.find("not written"), std::string::npos) << failed.output;
    std::filesystem::remove_all(dataDir);
}

// The start-up benchmark reads this line: once, when the first frame with
// the loaded lobby has been presented.
TEST(GemfallExecutableTest, AWindowedStartLogsTheFirstFrameOfTheLobbyOnce) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no DISPLAY: run under xvfb-run for the windowed tests";
    }
    const auto dataDir = std::filesystem::path(testing::TempDir()) /
                         ("gemfall-lobby-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    // A start after the first: the terms were agreed to.
    std::filesystem::create_directories(dataDir);
    // This process writes the setting into the folder that the program is then given, and closes
    // the store before the program starts.
    ASSERT_TRUE(Prefs::Open(dataDir));
    Prefs::SetInt(BannerManager::kAgreementKey, 1);
    Prefs::Close();
    const ProcessResult run = RunGemfall(
        {"--frames", "60", "-s", "640x360", "--seed", "1", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto loaded = run.output.find("Game tables loaded");
    const auto shown = run.output.find("Lobby shown ");
    ASSERT_NE(shown, std::string::npos) << run.output;
    // Positions in the output stand for the order of events. A line that is missing gives npos,
    // the largest value, so these two comparisons fail for it as well.
    EXPECT_LT(run.output.find("First frame shown"), shown);
    EXPECT_LT(loaded, shown) << "the lobby goes up when the tables are in";
    // The search starts one character after the first hit, so any further lobby line is found.
    EXPECT_EQ(run.output.find("Lobby shown ", shown + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" ms after the start", shown), std::string::npos);
    std::filesystem::remove_all(dataDir);
}

TEST(GemfallExecutableTest, WithoutADisplayTheWindowedGameSaysWhyAndFails) {
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv need not stay valid
    // after unsetenv.
    const std::string saved = display != nullptr ? display : "";
    // RunGemfall passes on this process's own environment, so the variable has to go from here to
    // be absent in the child.
    unsetenv("DISPLAY");
    const auto dataDir = std::filesystem::path(testing::TempDir()) /
                         ("gemfall-no-display-" + std::to_string(getpid()));
    const ProcessResult run = RunGemfall({"--frames", "1", "--data-dir", dataDir.string()});
    // Put back right after the run and before the checks, so later tests in this process see the
    // display again. If it was not set before, it stays unset.
    if (display != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No window"), std::string::npos) << run.output;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace gemfall::test
