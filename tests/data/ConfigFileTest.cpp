/*
 * Checks that ConfigFile::Read parses JSON from the data folder with members in written order, and
 * gives an empty result with a logged reason for broken or absent files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "data/CSVReader.h"
#include "data/ConfigFile.h"
#include "data/DataFixture.h"

namespace gemfall::test {
namespace {

class ConfigFileTest : public DataTest {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "config");
        std::ofstream(folder.path() / "config" / name) << text;
    }
};

TEST_F(ConfigFileTest, ReadsMembersInFileOrderAndRefusesWhatIsNotJson) {
    Write("Tuning.json", R"({"zeta": 1, "alpha": [2, 3]})");
    Write("Broken.json", R"({"zeta": )");
    const LogCapture log;

    const auto tuning = ConfigFile::Read("config/Tuning.json");
    ASSERT_TRUE(tuning);
    // "zeta" is written before "alpha", so a parser that sorted its keys would put "alpha" first
    // and fail here.
    EXPECT_EQ(tuning->begin().key(), "zeta");
    EXPECT_EQ((*tuning)["alpha"][1], 3);

    EXPECT_FALSE(ConfigFile::Read("config/Broken.json"));
    EXPECT_TRUE(log.Contains("is not valid JSON"));
    EXPECT_FALSE(ConfigFile::Read("config/Missing.json"));
    EXPECT_TRUE(log.Contains("No config file"));
}

}  // namespace
}  // namespace gemfall::test
