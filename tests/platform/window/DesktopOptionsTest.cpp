/*
 * Checks how the desktop options are saved to and loaded from a file in a config folder, including
 * bad input and saves that cannot go through. Each test has its own folder, which does not exist
 * until something writes into it. Tests put text or obstacles there, call Load or Save, and then
 * compare the options, the files left behind and the captured log lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "platform/core/AtomicFile.h"
#include "platform/window/DesktopOptions.h"

namespace gemfall::test {
namespace {

// A config folder of its own per test and process.
class DesktopOptionsTest : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart and the test name keeps tests apart. Clearing the
    // folder first matters when an earlier run ended without its destructor and the id came round
    // again.
    DesktopOptionsTest()
        : folder_(std::filesystem::path(testing::TempDir()) /
                  ("gemfall-options-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
    }
    ~DesktopOptionsTest() override { std::filesystem::remove_all(folder_); }

    // Creates the folder on demand and replaces any earlier text. The stream is a temporary,
    // closed at the end of its statement, so the text is in the file before a Load follows.
    void WriteOptions(const std::string& text) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / DesktopOptions::kFileName) << text;
    }
    std::string ReadOptions() const {
        std::ifstream in(folder_ / DesktopOptions::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const std::filesystem::path folder_;
};

// The old file holds another window size, so reading 1920x1080 back proves it was replaced.
TEST_F(DesktopOptionsTest, SavedOptionsLoadBackAndReplaceTheOldFile) {
    WriteOptions("windowSize=800x600\n");
    DesktopOptions options;
    options.windowSize = {1920, 1080};
    options.fullscreen = true;
    options.uiScale = 1.25f;
    options.frameLimit = 0;
    ASSERT_TRUE(options.Save(folder_));
    EXPECT_EQ(DesktopOptions::Load(folder_), options);
    EXPECT_NE(ReadOptions().find("windowSize=1920x1080"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

// Nothing is written first, so the folder itself is missing too, and that must not be logged as a
// problem.
TEST_F(DesktopOptionsTest, AMissingFileGivesTheDefaultsSilently) {
    LogCapture log;
    EXPECT_EQ(DesktopOptions::Load(folder_), DesktopOptions{});
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(DesktopOptions{}.windowSize, glm::ivec2(1280, 720));
}

TEST_F(DesktopOptionsTest, ABadLineKeepsItsKeyAtTheDefaultAndIsNamed) {
    WriteOptions(
        "# written by hand\n"
        "\n"
        "windowSize=wide\n"
        "fullscreen=maybe\n"
        "uiScale=-1\n"
        "frameLimit=60fps\n"
        "just some words\n"
        "windowSize=100x100\n"
        "someOtherKey=5\n"
        "  frameLimit = 144  \n");
    LogCapture log;
    const DesktopOptions options = DesktopOptions::Load(folder_);
    DesktopOptions expected;
    expected.frameLimit = 144;
    EXPECT_EQ(options, expected);
    EXPECT_EQ(log.lines().size(), 6u);
    // The line without "=" is looked up by its own words, the other five by their line number.
    for (const char* named : {":3:", ":4:", ":5:", ":6:", "just some words", ":8:"}) {
        EXPECT_TRUE(log.Contains(named)) << named;
    }
}

// The steps seen here are 0.75, 1, 1.25, 1.5 and 2. For 1.1 the distances are 0.1 to 1 and 0.15 to
// 1.25, so it goes to 1; values beyond either end go to the end step.
TEST_F(DesktopOptionsTest, UiScalesGoToTheNearestStep) {
    const std::pair<float, float> cases[] = {
        {0.1f, 0.75f}, {0.8f, 0.75f}, {0.95f, 1.0f}, {1.1f, 1.0f}, {1.2f, 1.25f},
        {1.4f, 1.5f},  {1.8f, 2.0f},  {9.0f, 2.0f},  {1.5f, 1.5f},
    };
    for (const auto& [given, step] : cases) {
        EXPECT_FLOAT_EQ(DesktopOptions::NearestUiScale(given), step) << given;
    }

    // Load rounds as well, but says so in the log with the value it was given.
    WriteOptions("uiScale=1.3\n");
    LogCapture log;
    EXPECT_FLOAT_EQ(DesktopOptions::Load(folder_).uiScale, 1.25f);
    EXPECT_TRUE(log.Contains("uiScale 1.3"));
}

TEST_F(DesktopOptionsTest, AFailedSaveLeavesTheOldFile) {
    WriteOptions("frameLimit=30\n");
    // Every name the temporary file could take is taken, so the write cannot
    // begin.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // A directory under each name blocks creating a file there, even for a user whom folder
        // permissions would not stop. The loop has to cover at least as many attempts as Save
        // makes.
        std::filesystem::create_directories(
            AtomicFile::TemporaryPath(folder_ / DesktopOptions::kFileName, attempt));
    }
    LogCapture log;
    DesktopOptions options;
    options.frameLimit = 120;
    EXPECT_FALSE(options.Save(folder_));
    EXPECT_TRUE(log.Contains("could not be saved"));
    EXPECT_EQ(DesktopOptions::Load(folder_).frameLimit, 30);
}

// A link planted where the temporary file goes would send the write to any
// file the player can write.
TEST_F(DesktopOptionsTest, ASaveNeverWritesThroughALinkAtItsTemporaryName) {
    WriteOptions("frameLimit=30\n");
    const std::filesystem::path victim = folder_ / "victim.txt";
    std::ofstream(victim) << "precious";
    const std::filesystem::path file = folder_ / DesktopOptions::kFileName;
    std::filesystem::create_symlink(victim, folder_ / "desktop.ini.new");
    // With the names of attempts 1 and 2 both taken, Save still has to succeed and leave what the
    // links point to as it was.
    std::filesystem::create_symlink(victim, AtomicFile::TemporaryPath(file, 1));
    // A link to nothing: a plain create would make its target.
    std::filesystem::create_symlink(folder_ / "made.txt", AtomicFile::TemporaryPath(file, 2));
    DesktopOptions options;
    options.frameLimit = 120;
    ASSERT_TRUE(options.Save(folder_));
    EXPECT_EQ(DesktopOptions::Load(folder_).frameLimit, 120);
    // Read through its own path, so any write that had followed a link would show up here.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "made.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(AtomicFile::TemporaryPath(file, 1)))
        << "what others put there is left alone";
}

}  // namespace
}  // namespace gemfall::test
