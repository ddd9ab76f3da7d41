#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "ProfileFixture.h"

namespace gemfall::test {
namespace {

using ProfileCrashTest = ProfileTest;

// The nickname the saving child gives the profile right after `gold`.
std::string NickFor(int gold) {
    return "Saver" + std::to_string(gold);
}

// Saves in a loop, each change a whole save of its own, until killed.
[[noreturn]] void SaveUntilKilled(UserDataManager& manager, const std::filesystem::path& folder) {
    Log::SetConsoleLevel(Log::Level::Error);
    // Never outlive a parent that failed to kill.
    alarm(20);
    if (!Prefs::Open(folder)) {
        _exit(3);
    }
    manager.Load();
    // A kill between the two saves of a round left the name one behind.
    manager.SetNickName(NickFor(manager.GetGold()));
    for (;;) {
        manager.AddGold(1);
        manager.SetNickName(NickFor(manager.GetGold()));
    }
}

TEST_F(ProfileCrashTest, AProfileKilledWhileSavingIsAlwaysWholeOldOrNew) {
    Start().SetNickName(NickFor(0));
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> waitMicroseconds(500, 12000);
    int lastGold = 0;
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        // The store is never carried across a fork: the child opens its own.
        Prefs::Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveUntilKilled(Manager(), dir.path());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        ASSERT_TRUE(Prefs::Open(dir.path()));
        ASSERT_FALSE(Prefs::GetString(UserDataManager::kGameDataKey).empty()) << "kill " << kill;
        const std::optional<UserData> stored = Stored();
        ASSERT_TRUE(stored) << "kill " << kill << ": the stored profile does not read";
        ASSERT_FALSE(stored->goldList.empty());
        const int gold = stored->goldList[0].value + stored->goldList[0].randValue;
        EXPECT_GE(gold, lastGold) << "kill " << kill << ": a save reported done was lost";
        // Either the gold of this save and the name of the last, or both new.
        EXPECT_TRUE(stored->nickName == NickFor(gold) || stored->nickName == NickFor(gold - 1))
            << "kill " << kill << ": " << gold << " gold with " << stored->nickName;
        lastGold = gold;
    }
    EXPECT_GT(lastGold, 0) << "the child saved at all";

    // And the game itself starts from it.
    LogCapture log;
    UserDataManager& manager = Restart();
    EXPECT_EQ(manager.GetGold(), lastGold);
    EXPECT_FALSE(log.Contains("cannot be read"));
}

}  // namespace
}  // namespace gemfall::test
