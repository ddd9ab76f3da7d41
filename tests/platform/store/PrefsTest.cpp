#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/store/FaultInjectingVfs.h"
#include "platform/store/Prefs.h"
#include "platform/store/RawStore.h"

namespace gemfall::test {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    ~PrefsTest() override { Prefs::Close(); }

    std::filesystem::path file() const { return dir.path() / Prefs::kFileName; }

    TempDir dir{"prefs"};
};

TEST_F(PrefsTest, ValuesOfEachTypeSurviveReopen) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    const std::string injection = "k'); DROP TABLE prefs; --";
    EXPECT_TRUE(Prefs::SetInt("count", -42));
    EXPECT_TRUE(Prefs::SetFloat("volume", 0.625f));
    EXPECT_TRUE(Prefs::SetString("name", "Gem \"fall\" \xea\xb0\x80"));
    EXPECT_TRUE(Prefs::SetString(injection, std::string("a\0b", 3)));
    EXPECT_TRUE(Prefs::SetString("gone", "soon"));
    EXPECT_TRUE(Prefs::DeleteKey("gone"));
    EXPECT_TRUE(Prefs::SetInt("count", 7)) << "a later set replaces the value";
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("count")) << "a closed store forgets its values";

    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("count"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.625f);
    EXPECT_EQ(Prefs::GetString("name"), "Gem \"fall\" \xea\xb0\x80");
    EXPECT_EQ(Prefs::GetString(injection), std::string("a\0b", 3)) << "keys and values are bound";
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_TRUE(Prefs::HasKey("count"));

    // A key read as another type than it holds, or absent, gives the default.
    EXPECT_EQ(Prefs::GetInt("name", 5), 5);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("count", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
}

TEST_F(PrefsTest, ASetIsOnDiskBeforeItReturns) {
    // The child dies by SIGKILL right after the set: no close, no flush.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool opened = Prefs::Open(dir.path());
        const bool stored = Prefs::SetString("GameData", "saved just before the crash");
        if (opened && stored) {
            raise(SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not store";
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), "saved just before the crash");
}

TEST_F(PrefsTest, AStoreThatCannotOpenKeepsValuesInMemoryAndWritesThemLater) {
    // A plain file where the folder should be: nothing can be created in it.
    const std::filesystem::path blocked = dir.path() / "blocked";
    TempDir::Write(blocked, "not a folder");
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(blocked));
    EXPECT_TRUE(log.Contains("Settings store")) << "the failure is logged";
    EXPECT_FALSE(Prefs::IsOpen());

    EXPECT_FALSE(Prefs::SetInt("grade", 3)) << "not on disk yet";
    EXPECT_FALSE(Prefs::SetString("name", "kept"));
    EXPECT_EQ(Prefs::GetInt("grade"), 3) << "the game reads on from memory";
    EXPECT_TRUE(Prefs::HasPendingWrites());
    EXPECT_EQ(log.lines().size(), 1u) << "one line per failure streak, not one per set";

    // The folder becomes usable: the next write takes the waiting ones along.
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(Prefs::SetInt("exp", 10));
    EXPECT_FALSE(Prefs::HasPendingWrites());
    EXPECT_TRUE(log.Contains("works again"));
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(blocked));
    EXPECT_EQ(Prefs::GetInt("grade"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "kept");
    EXPECT_EQ(Prefs::GetInt("exp"), 10);
}

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("-damaged-") != std::string::npos && name.find("-wal") == std::string::npos) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// Damage found at the open: what still reads is carried into a new store,
// the damaged file is kept beside it, and the log says so.
TEST_F(PrefsTest, ADamagedStoreIsCopiedAsideAndWhatReadsIsCarriedOver) {
    struct Case {
        const char* name;
        // The page to damage, found in the closed file.
        std::function<int(RawStore&)> page;
        bool allCarried;
    };
    const Case cases[] = {
        {"the key index: every entry still reads from the table",
         [](RawStore& raw) {
             return std::stoi(raw.Query("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
         },
         true},
        {"a page of entries in the middle: those on each side of it still read",
         [](RawStore& raw) {
             // The leaf holding the middle entry, from SQLite's own page map.
             return std::stoi(
                 raw.Query("SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' "
                           "ORDER BY pageno LIMIT 1 OFFSET 2"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder("damaged");
        const std::filesystem::path store = folder.path() / Prefs::kFileName;
        ASSERT_TRUE(Prefs::Open(folder.path()));
        ASSERT_TRUE(Prefs::SetString("GameData", "the first entry"));
        Prefs::Close();
        int page = 0;
        {
            // Enough entries for several pages, in one go.
            RawStore raw(store);
            raw.Exec("BEGIN");
            for (int i = 0; i < 200; ++i) {
                raw.Exec("INSERT INTO prefs VALUES ('entry" + std::to_string(i) + "', '" +
                         std::string(100, 'e') + "')");
            }
            raw.Exec("INSERT INTO prefs VALUES ('EtcUserInfo', 'the last entry')");
            raw.Exec("COMMIT");
            raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
            // The last change is still in the log when the file is damaged.
            page = c.page(raw);
            raw.KeepLog();
            raw.Exec(
                "UPDATE prefs SET value = 'the last entry, in the log' "
                "WHERE key = 'EtcUserInfo'");
        }
        RawStore::DamagePage(store, page);

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(folder.path())) << "the store starts on the carried entries";
        EXPECT_TRUE(log.Contains("fails its check"));
        EXPECT_TRUE(log.Contains("settings-damaged-1.sqlite"));
        EXPECT_TRUE(log.Contains("carried into a new store"));
        EXPECT_EQ(Prefs::GetString("GameData"), "the first entry");
        EXPECT_EQ(Prefs::GetString("EtcUserInfo"), "the last entry, in the log");
        int carried = 0;
        for (int i = 0; i < 200; ++i) {
            carried += Prefs::HasKey("entry" + std::to_string(i)) ? 1 : 0;
        }
        if (c.allCarried) {
            EXPECT_EQ(carried, 200);
        } else {
            EXPECT_GT(carried, 150);
            EXPECT_LT(carried, 200);
        }
        EXPECT_TRUE(Prefs::SetString("GameData", "saved on"));
        Prefs::Close();

        const std::vector<std::filesystem::path> copies = DamagedCopies(folder.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].filename(), "settings-damaged-1.sqlite");
        {
            RawStore copy(copies[0]);
            EXPECT_NE(copy.Query("PRAGMA quick_check"), "ok") << "kept as it was, damage and all";
            EXPECT_EQ(copy.Query("SELECT value FROM prefs NOT INDEXED WHERE key = 'EtcUserInfo' "
                                 "ORDER BY rowid DESC"),
                      "the last entry, in the log");
        }
        ASSERT_TRUE(Prefs::Open(folder.path()));
        EXPECT_FALSE(log.Contains("settings-damaged-2")) << "the new store passes its check";
        EXPECT_EQ(Prefs::GetString("GameData"), "saved on");
    }
}

TEST_F(PrefsTest, AFileThatIsNoDatabaseIsKeptAsideByteForByte) {
    const std::string garbage(8192, '\x5a');
    TempDir::Write(file(), garbage);
    TempDir::Write(dir.path() / "settings-damaged-1.sqlite", "an older copy");
    LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.path()));
    EXPECT_TRUE(log.Contains("fails its check"));
    EXPECT_TRUE(Prefs::SetString("GameData", "new"));
    Prefs::Close();
    EXPECT_TRUE(TempDir::Read(dir.path() / "settings-damaged-2.sqlite") == garbage);
    EXPECT_EQ(TempDir::Read(dir.path() / "settings-damaged-1.sqlite"), "an older copy")
        << "an earlier copy is never written over";
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), "new");
}

// A value stored as none of the three types (damage, or another program) is
// neither lost nor read as a default.
TEST_F(PrefsTest, AnEntryOfAnotherTypeIsKeptAndReadsAsStoredText) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    ASSERT_TRUE(Prefs::SetString("blob", "x"));
    ASSERT_TRUE(Prefs::SetInt("number", 5));
    ASSERT_TRUE(Prefs::SetFloat("real", 0.25f));
    Prefs::Close();
    {
        RawStore raw(file());
        raw.Exec("UPDATE prefs SET value = x'00ff41' WHERE key = 'blob'");
    }
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_TRUE(Prefs::HasKey("blob"));
    EXPECT_EQ(Prefs::GetString("blob", "default"), "default");
    EXPECT_EQ(Prefs::GetStoredText("blob"), std::string("\0\xff"
                                                        "A",
                                                        3));
    EXPECT_EQ(Prefs::GetStoredText("number"), "5");
    EXPECT_EQ(Prefs::GetStoredText("real"), "0.25");
    EXPECT_EQ(Prefs::GetStoredText("missing"), std::nullopt);
    ASSERT_TRUE(Prefs::SetInt("other", 1));
    Prefs::Close();
    RawStore raw(file());
    EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs WHERE key = 'blob'"), "blob")
        << "kept as it was through later saves";
}

// The log is folded back only at quiet moments, so it is what fills a disk:
// the store makes room by folding it and goes on saving, and keeps what it
// could not write until room returns.
class PrefsOnAFaultyDiskTest : public PrefsTest {
protected:
    // The store closes before its file system goes.
    ~PrefsOnAFaultyDiskTest() override { Prefs::Close(); }

    FaultInjectingVfs vfs;
};

TEST_F(PrefsOnAFaultyDiskTest, AFullDiskFoldsTheLogBackAndSavingGoesOn) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    const std::string value(3000, 'g');
    ASSERT_TRUE(Prefs::SetString("GameData", value + "0"));
    ASSERT_TRUE(Prefs::Checkpoint());
    // Room for the file and a score of saves in the log.
    vfs.SetQuota(vfs.Used() + 24 * 4096);
    LogCapture log;
    for (int i = 1; i <= 120; ++i) {
        ASSERT_TRUE(Prefs::SetString("GameData", value + std::to_string(i)))
            << "save " << i << " stayed in memory";
    }
    EXPECT_TRUE(log.Contains("the disk is full"));
    EXPECT_FALSE(Prefs::IsFailing());

    // No room even with the log folded: changes wait, the failure is told
    // once, and the next save after room returns writes them all.
    ASSERT_TRUE(Prefs::Checkpoint());
    vfs.SetQuota(vfs.Used());
    EXPECT_FALSE(Prefs::SetString("GameData", value + "a"));
    EXPECT_FALSE(Prefs::SetInt("grade", 7));
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::IsFailing());
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) {
                                return line.find("kept in memory") != std::string::npos;
                            }),
              1);
    vfs.SetQuota(0);
    EXPECT_TRUE(Prefs::SetString("name", "after"));
    EXPECT_FALSE(Prefs::IsFailing());
    EXPECT_TRUE(log.Contains("works again"));
    ASSERT_TRUE(Prefs::Checkpoint());
    vfs.SetQuota(vfs.Used());
    EXPECT_FALSE(Prefs::SetString("GameData", value + "b"));
    // Quitting writes what waits once the log is folded.
    vfs.SetQuota(vfs.Used() + 8 * 4096);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), value + "b");
    EXPECT_EQ(Prefs::GetInt("grade"), 7);
    EXPECT_EQ(Prefs::GetString("name"), "after");
}

TEST_F(PrefsTest, CheckpointFoldsTheLogIntoTheFile) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    const std::string value(4096, 'x');
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Prefs::SetString("GameData", value + std::to_string(i)));
    }
    std::filesystem::path wal = file();
    wal += "-wal";
    EXPECT_GT(std::filesystem::file_size(wal), 50u * 4096u)
        << "no automatic checkpoint between saves";
    EXPECT_TRUE(Prefs::Checkpoint());
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), value + "49");
}

}  // namespace
}  // namespace gemfall::test
