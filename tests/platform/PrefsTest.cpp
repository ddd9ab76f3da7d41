/*
 * Checks that the static Prefs store keeps typed values across closing, a killed process, an
 * unusable folder and a corrupt file. Each test opens the store in its own temporary folder,
 * writes, and usually closes and reopens it, so that what it reads next comes from disk and not
 * from memory. Since the store is shared by the whole process, the fixture closes it after each
 * test. Failures are observed through return values and the captured log.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/Prefs.h"

namespace gemfall::test {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Runs before the member dir is destroyed, and also when an ASSERT left the test early, so no
    // open store carries over into the next test.
    ~PrefsTest() override { Prefs::Close(); }

    std::filesystem::path file() const { return dir.path() / Prefs::kFileName; }

    TempDir dir{"prefs"};
};

TEST_F(PrefsTest, ValuesOfEachTypeSurviveReopen) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    // Both the quote and the SQL text must come back as plain data; a key spliced into a statement
    // would end its literal at the quote.
    const std::string injection = "k'); DROP TABLE prefs; --";
    EXPECT_TRUE(Prefs::SetInt("count", -42));
    EXPECT_TRUE(Prefs::SetFloat("volume", 0.625f));
    EXPECT_TRUE(Prefs::SetString("name", "Gem \"fall\" \xea\xb0\x80"));
    // The length is given because construction from a bare literal would stop at the NUL and store
    // only "a".
    EXPECT_TRUE(Prefs::SetString(injection, std::string("a\0b", 3)));
    EXPECT_TRUE(Prefs::SetString("gone", "soon"));
    EXPECT_TRUE(Prefs::DeleteKey("gone"));
    EXPECT_TRUE(Prefs::SetInt("count", 7)) << "a later set replaces the value";
    // With the values gone from memory, the reads after the second Open can only be served by the
    // file.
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

// The store is not open at the fork, so parent and child share no open database. The child opens,
// sets and kills itself; SIGKILL cannot be caught, so no destructor or exit handler can save the
// value late. The parent reaps the child before opening the same folder.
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
        // Reached only if opening or storing failed. _exit skips the exit handlers copied from the
        // parent, and the normal exit makes WIFSIGNALED false there.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not store";
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), "saved just before the crash");
}

// A set returns whether the value reached the disk, not whether it was accepted: while the folder
// is unusable it returns false, yet the value can be read and counts as pending.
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
    // The failed Open and the two failed sets together log one line.
    EXPECT_EQ(log.lines().size(), 1u) << "one line per failure streak, not one per set";

    // The folder becomes usable: the next write takes the waiting ones along.
    std::filesystem::remove(blocked);
    // No Open is called after this. The next SetInt has to recover the store by itself, writing
    // "grade" and "name" along with "exp".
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

// Set, Save and Close each get a chance to write to the unreadable file, and the final comparison
// covers its whole content and length.
TEST_F(PrefsTest, ACorruptFileIsLeftAsItIs) {
    const std::string garbage(8192, '\x5a');
    TempDir::Write(file(), garbage);
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.path()));
    EXPECT_TRUE(log.Contains("Settings store"));
    EXPECT_FALSE(Prefs::SetString("GameData", "new"));
    EXPECT_FALSE(Prefs::Save());
    Prefs::Close();
    EXPECT_EQ(TempDir::Read(file()), garbage) << "never truncated, rewritten or deleted";
}

TEST_F(PrefsTest, CheckpointFoldsTheLogIntoTheFile) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    const std::string value(4096, 'x');
    // Every pass rewrites the same key with over 4096 bytes, so a log that keeps all 50 saves
    // exceeds 50 * 4096 = 204800 bytes. The appended number tells the last save, "49", from the
    // earlier ones.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Prefs::SetString("GameData", value + std::to_string(i)));
    }
    std::filesystem::path wal = file();
    // Appends to the file name itself, where operator/ would add a path level. SQLite names its
    // write-ahead log this way.
    wal += "-wal";
    EXPECT_GT(std::filesystem::file_size(wal), 50u * 4096u)
        << "no automatic checkpoint between saves";
    EXPECT_TRUE(Prefs::Checkpoint());
    // Zero means the log was truncated, not just copied over. It is measured before Close because
    // SQLite normally deletes the log with the last connection.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetString("GameData"), value + "49");
}

}  // namespace
}  // namespace gemfall::test
