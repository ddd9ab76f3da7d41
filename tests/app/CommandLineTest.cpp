#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern char** environ;

namespace gemfall::test {
namespace {

TEST(CommandLineTest, ParsesTheOptions) {
    const CommandLine parsed = CommandLine::Parse(
        {"--headless", "--frames", "600", "--seed", "1", "--data-dir", "/tmp/somewhere"});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->headless);
    EXPECT_EQ(parsed.options->frames, 600);
    EXPECT_EQ(parsed.options->seed, 1u);
    EXPECT_EQ(parsed.options->dataDir, "/tmp/somewhere");

    const CommandLine plain = CommandLine::Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->headless);
    EXPECT_FALSE(plain.options->frames);
    EXPECT_FALSE(plain.options->seed);
}

TEST(CommandLineTest, BadCommandLinesExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--frames", "-1"}, {"--frames", "many"}, {"--seed"}, {"stray"},
    };
    for (const auto& arguments : cases) {
        testing::internal::CaptureStderr();
        const CommandLine parsed = CommandLine::Parse(arguments);
        const std::string error = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(arguments.front());
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(error.find("--help"), std::string::npos) << "says where to look";
    }
}

// Runs the real executable; returns its exit code and what it printed.
struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

ProcessResult RunGemfall(const std::vector<std::string>& arguments) {
    // One file per run: CTest runs tests side by side.
    static int runs = 0;
    const auto outputFile =
        std::filesystem::path(testing::TempDir()) /
        ("gemfall-run-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt");
    std::vector<std::string> argv{GEMFALL_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ProcessResult run;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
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
    std::filesystem::remove_all(dataDir);
    const ProcessResult run = RunGemfall(
        {"--headless", "--frames", "600", "--seed", "1", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Loading scene 1 (Main)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Quitting after 600 frames"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "logs" / "gemfall.log"));
    std::filesystem::remove_all(dataDir);
}

TEST(GemfallExecutableTest, HelpVersionAndUnknownOptions) {
    const ProcessResult help = RunGemfall({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const ProcessResult version = RunGemfall({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("gemfall "), std::string::npos);
    const ProcessResult bad = RunGemfall({"--no-such-option"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--no-such-option"), std::string::npos);
}

}  // namespace
}  // namespace gemfall::test
