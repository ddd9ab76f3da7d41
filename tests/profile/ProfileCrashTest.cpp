#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "ProfileFixture.h"

namespace gemfall::test {
namespace {

using ProfileCrashTest = ProfileTest;

// The tests kill a few dozen times; scripts/crashtest asks for more, and for
// other moments, through these.
int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// The nickname the saving child gives the profile right after `gold`.
std::string NickFor(int gold) {
    return "Saver" + std::to_string(gold);
}

// Saves in a loop, each change a whole save of its own, until killed; after
// each round whose saves reached the disk it tells the parent the gold of
// that round through `confirmed`.
[[noreturn]] void SaveUntilKilled(UserDataManager& manager, const std::filesystem::path& folder,
                                  int confirmed) {
    Log::SetConsoleLevel(Log::Level::Error);
    // Never outlive a parent that failed to kill.
    alarm(20);
    if (!Prefs::Open(folder)) {
        _exit(3);
    }
    manager.Load();
    // A kill between the two saves of a round left the name one behind.
    manager.SetNickName(NickFor(manager.GetGold()));
    for (int round = 1;; ++round) {
        manager.AddGold(1);
        manager.SetNickName(NickFor(manager.GetGold()));
        const int gold = manager.GetGold();
        if (!Prefs::HasPendingWrites() &&
            write(confirmed, &gold, sizeof(gold)) != static_cast<ssize_t>(sizeof(gold))) {
            _exit(4);
        }
        // Kills land in the log's folding too, as at the game's quiet moments.
        if (round % 16 == 0) {
            Prefs::Checkpoint();
        }
    }
}

// The last gold the child confirmed before it died, or `last` when none.
int LastConfirmed(int from, int last) {
    int gold = 0;
    while (read(from, &gold, sizeof(gold)) == static_cast<ssize_t>(sizeof(gold))) {
        last = gold;
    }
    return last;
}

// A child saving the profile is killed at seeded moments; after every kill
// the store passes its check and holds a whole profile: every save the child
// saw reach the disk, and at most the one round after it.
TEST_F(ProfileCrashTest, AProfileKilledWhileSavingIsAlwaysWholeOldOrNew) {
    const int kills = FromEnvironment("GEMFALL_CRASH_KILLS", 40);
    const int seed = FromEnvironment("GEMFALL_CRASH_SEED", 20261223);
    Start().SetNickName(NickFor(0));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> waitMicroseconds(500, 12000);
    int confirmed = 0;
    int confirmations = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The store is never carried across a fork: the child opens its own.
        Prefs::Close();
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            SaveUntilKilled(Manager(), dir.path(), channel[1]);
        }
        close(channel[1]);
        // The kill comes at a seeded moment after the child's first save of
        // the round: on a loaded machine a bare wait could end before the
        // child had saved at all, and the test would test nothing.
        const int before = confirmed;
        int first = 0;
        ASSERT_EQ(read(channel[0], &first, sizeof(first)), static_cast<ssize_t>(sizeof(first)))
            << "kill " << kill << ": the child never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        confirmed = LastConfirmed(channel[0], first);
        close(channel[0]);
        confirmations += confirmed - before;

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(dir.path()));
        EXPECT_FALSE(log.Contains("fails its check")) << "kill " << kill;
        const std::optional<UserData> stored = Stored();
        ASSERT_TRUE(stored) << "kill " << kill << ": the stored profile does not read";
        ASSERT_FALSE(stored->goldList.empty());
        const int gold = stored->goldList[0].value + stored->goldList[0].randValue;
        ASSERT_GE(gold, confirmed) << "kill " << kill << ": a save the child saw on disk was lost";
        EXPECT_LE(gold, confirmed + 1) << "kill " << kill << ": more than the round in flight";
        // Either the gold of this save and the name of the last, or both new.
        EXPECT_TRUE(stored->nickName == NickFor(gold) || stored->nickName == NickFor(gold - 1))
            << "kill " << kill << ": " << gold << " gold with " << stored->nickName;
        // The next child starts from what is stored.
        confirmed = gold;
    }
    EXPECT_GT(confirmed, 0) << "the child saved at all";
    if (!HasFailure()) {
        std::printf("Crash test: %d kills (seed %d), %d rounds confirmed on disk, none lost\n",
                    kills, seed, confirmations);
    }

    // And the game itself starts from it.
    LogCapture log;
    UserDataManager& manager = Restart();
    EXPECT_EQ(manager.GetGold(), confirmed);
    EXPECT_FALSE(log.Contains("cannot be read"));
}

}  // namespace
}  // namespace gemfall::test
