/*
 * Tests the log's file output with real files in the temporary directory: the level tags, the
 * keeping of the preceding run's file, and a folder that cannot be created. Each test has its own
 * path there and removes it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "platform/core/Log.h"

namespace gemfall::test {
namespace {

// Names of their own per process, so parallel runs never share a file.
std::filesystem::path LogTempPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that could not be opened adds nothing here, so the result is an empty string and the
    // searches in the tests fail instead of throwing.
    text << in.rdbuf();
    return text.str();
}

TEST(LogTest, WritesLevelsToTheFileAndKeepsThePreviousRun) {
    const auto folder = LogTempPath("gemfall-log-test");
    // Clears leftovers of an aborted run whose process id was the same; they could pass for an
    // earlier log.
    std::filesystem::remove_all(folder);

    ASSERT_TRUE(Log::OpenFile(folder));
    Log::Info("first run ", 1);
    Log::CloseFile();
    // Names the same folder in another spelling. Opening it again has to move the first file
    // aside, not append to it or lose it.
    ASSERT_TRUE(Log::OpenFile(folder / "."));
    Log::Warning("second run ", 2.5);
    Log::Error("Rank Error ", "timeout");
    Log::CloseFile();

    const std::string current = ReadAll(folder / "gemfall.log");
    EXPECT_NE(current.find("[warning] second run 2.5"), std::string::npos);
    EXPECT_NE(current.find("[error] Rank Error timeout"), std::string::npos);
    EXPECT_EQ(current.find("first run"), std::string::npos);
    EXPECT_NE(ReadAll(folder / "gemfall.previous.log").find("[info] first run 1"),
              std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(LogTest, AnUnwritableFolderCostsOnlyTheFile) {
    const auto file = LogTempPath("gemfall-log-blocker");
    std::ofstream(file) << "a file where a folder should be";
    // A folder cannot be created below a regular file, whatever the user's rights, so this fails
    // for root too.
    EXPECT_FALSE(Log::OpenFile(file / "logs"));
    LogCapture capture;
    Log::Info("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace gemfall::test
