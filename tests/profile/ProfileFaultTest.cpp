#include <gtest/gtest.h>

#include <string>

#include "ProfileFixture.h"
#include "platform/store/FaultInjectingVfs.h"
#include "platform/store/RawStore.h"

namespace gemfall::test {
namespace {

using Fault = FaultInjectingVfs::Fault;

// The file system comes before the fixture opens the store, and goes after
// it closes it.
struct FaultyDisk {
    FaultInjectingVfs vfs;
};

class ProfileFaultTest : private FaultyDisk, public ProfileTest {
protected:
    FaultInjectingVfs& Disk() { return vfs; }

    // The profile on disk as another program reads it right now.
    std::optional<UserData> OnDisk() {
        RawStore raw(dir.path() / Prefs::kFileName);
        const auto plain =
            AES256Cipher::AES_decrypt(raw.Query("SELECT value FROM prefs WHERE key = 'GameData'"),
                                      ProfileKeys::Current().profileKey);
        return plain ? UserRecordsJson::ReadUserData(*plain) : std::nullopt;
    }
};

// In the way of SQLite's own I/O-error tests: for every N that one save of
// the profile reaches, its Nth write, sync or allocation fails (only that one,
// or every one from it on). The disk then holds the whole old profile or the
// whole new one, the new one whenever the save said so, and the store goes on
// saving once the fault is gone.
TEST_F(ProfileFaultTest, AFaultAnywhereInASaveLeavesAWholeOldOrNewProfile) {
    UserDataManager& manager = Start();
    manager.AddGold(300);
    const struct {
        Fault fault;
        const char* name;
    } kinds[] = {{Fault::write, "write"},
                 {Fault::full, "full disk"},
                 {Fault::sync, "sync"},
                 {Fault::allocation, "allocation"}};
    int round = 0;
    int injected = 0;
    for (const auto& kind : kinds) {
        for (const bool persistent : {false, true}) {
            // What one save takes, counted on a save that works, in the state
            // every round below starts from: a save after a save. (The first
            // save after opening also sets up the store's caches: hundreds of
            // allocations that would make this loop slow.)
            manager.SetNickName("Warm");
            Disk().Disarm();
            manager.SetNickName("Counted");
            const int reached = Disk().Count(kind.fault);
            ASSERT_GT(reached, 0) << kind.name;
            for (int n = 1; n <= reached + 1; ++n) {
                SCOPED_TRACE(std::string(kind.name) + (persistent ? " from " : " at ") +
                             std::to_string(n) + " of " + std::to_string(reached));
                manager.SetNickName("Round" + std::to_string(++round));
                const std::string before = manager.GetNickName();
                const std::string after = "Round" + std::to_string(++round);
                Disk().FailAt(kind.fault, n, persistent);
                manager.userData.nickName = after;
                const bool reported = manager.Save();
                injected += Disk().Injected();
                Disk().Disarm();

                const std::optional<UserData> disk = OnDisk();
                ASSERT_TRUE(disk) << "the profile on disk does not read";
                EXPECT_TRUE(disk->nickName == before || disk->nickName == after) << disk->nickName;
                if (reported) {
                    EXPECT_EQ(disk->nickName, after) << "a save reported done is on disk";
                }
                EXPECT_EQ(disk->goldList.at(0).value + disk->goldList.at(0).randValue, 300);

                EXPECT_TRUE(manager.Save()) << "saving goes on without the fault";
                Prefs::Close();
                ASSERT_TRUE(Prefs::Open(dir.path()));
                ASSERT_TRUE(Stored());
                EXPECT_EQ(Stored()->nickName, after);
            }
        }
    }
    EXPECT_GT(injected, 0) << "faults were injected at all";
}

}  // namespace
}  // namespace gemfall::test
