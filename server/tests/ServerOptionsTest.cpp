/*
 * Runs the server executable with command lines that must be refused with exit code 2 before a
 * store is opened, and with -h and --version, which must succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"

namespace gemfall::server::test {

namespace {

int RunCommand(std::vector<std::string> arguments, const std::filesystem::path& log) {
    arguments.insert(arguments.begin(), GEMFALL_SERVER_EXECUTABLE);
    return ChildProcess(arguments, log).Wait();
}

TEST(ServerOptionsTest, ABadValueExitsWithTwo) {
    const std::filesystem::path folder = testing::TempDir();
    const std::filesystem::path log = folder / "gemfall-server-options.log";
    const std::string db = (folder / "gemfall-server-options.sqlite").string();
    const std::filesystem::path broken = folder / "gemfall-server-broken.json";
    // The current season, 2, is not among the listed seasons, as the list is empty.
    std::ofstream(broken) << R"({"games": {"gemfall": {"seasons": [], "currentSeason": 2}}})";
    // Ports 0 and 65536 lie just outside the range of 1 to 65535. One case names no store and
    // another names both, so exactly one has to be given; a Redis address needs its port as well.
    const std::vector<std::vector<std::string>> cases = {
        {"--db", db, "--port", "0"},
        {"--db", db, "--port", "65536"},
        {"--db", db, "--port", "x"},
        {"--db", db, "--listen", "localhost"},
        {"--port", "9999"},
        {"--db", db, "--redis", "127.0.0.1:6379"},
        {"--redis", "127.0.0.1"},
        {"--redis", "127.0.0.1:0"},
        {"--db", db, "--config", (folder / "missing.json").string()},
        {"--db", db, "--config", broken.string()},
        {"--db", db, "--seed-board", "0"},
        {"--db", db, "--unknown"},
    };
    for (const auto& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) {
            line += argument + " ";
        }
        EXPECT_EQ(RunCommand(arguments, log), 2) << line;
    }
    // Neither of these needs a store on its command line.
    EXPECT_EQ(RunCommand({"-h"}, log), 0);
    EXPECT_EQ(RunCommand({"--version"}, log), 0);
    EXPECT_FALSE(std::filesystem::exists(db)) << "no bad command opened the store";
    std::filesystem::remove(broken);
    std::filesystem::remove(log);
}

}  // namespace

}  // namespace gemfall::server::test
