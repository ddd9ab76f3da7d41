#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ProfileFixture.h"
#include "profile/ProfileTransfer.h"

namespace gemfall::test {
namespace {

using ProfileTransferTest = ProfileTest;

TEST_F(ProfileTransferTest, AnExportedProfileImportsInPlaceOfAnother) {
    UserDataManager& manager = Start();
    manager.AddGold(1234);
    manager.SetNickName("Traveller");
    const std::filesystem::path file = dir.path() / "profile.txt";
    ASSERT_TRUE(ProfileTransfer::ExportProfile(file));
    const std::string exported = TempDir::Read(file);
    EXPECT_EQ(exported.find("Traveller"), std::string::npos) << "the file is encrypted";
    EXPECT_NE(exported, Prefs::GetString(UserDataManager::kGameDataKey) + "\n")
        << "under the transfer key, not the profile key";

    manager.ResetData();
    Restart();
    EXPECT_EQ(manager.GetGold(), 0);
    ASSERT_TRUE(ProfileTransfer::ImportProfile(file));
    EXPECT_EQ(manager.GetNickName(), "Traveller");
    EXPECT_EQ(Restart().GetGold(), 1234) << "the import is stored";
}

TEST_F(ProfileTransferTest, AnImportThatCannotBeReadChangesNothing) {
    UserDataManager& manager = Start();
    manager.AddGold(50);
    const std::string before = Prefs::GetString(UserDataManager::kGameDataKey);
    const std::filesystem::path file = dir.path() / "import.txt";
    struct Case {
        std::string content;
        std::string_view why;
    };
    const Case cases[] = {
        {"garbage", "does not decrypt"},
        // The stored form under the profile key is not a transfer.
        {before, "does not decrypt"},
        {AES256Cipher::AES_encrypt("{\"grade\":\"high\"}", ProfileKeys::Current().transferKey)
             .value(),
         "'grade' is not a whole number"},
    };
    for (const Case& c : cases) {
        TempDir::Write(file, c.content);
        LogCapture log;
        EXPECT_FALSE(ProfileTransfer::ImportProfile(file));
        EXPECT_TRUE(log.Contains(c.why)) << c.content;
        EXPECT_TRUE(log.Contains("nothing changed"));
        EXPECT_EQ(Prefs::GetString(UserDataManager::kGameDataKey), before);
        EXPECT_EQ(manager.GetGold(), 50);
    }
    LogCapture log;
    EXPECT_FALSE(ProfileTransfer::ImportProfile(dir.path() / "missing.txt"));
    EXPECT_TRUE(log.Contains("missing.txt"));
}

TEST_F(ProfileTransferTest, FilesAreReplacedWhole) {
    const std::filesystem::path file = dir.path() / "out.txt";
    TempDir::Write(file, "old");
    ASSERT_TRUE(ProfileTransfer::WriteFileAtomically(file, "new text"));
    EXPECT_EQ(TempDir::Read(file), "new text");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "a temporary file is left: " << entry.path();
    }
    LogCapture log;
    EXPECT_FALSE(ProfileTransfer::WriteFileAtomically(dir.path() / "no" / "such.txt", "x"));
    EXPECT_TRUE(log.Contains("Cannot write"));
}

// The game's own command line, in a folder of its own.
int RunGame(const std::filesystem::path& dataDir, const std::string& arguments) {
    const std::string command = std::string("'") + GEMFALL_EXECUTABLE + "' --data-dir '" +
                                dataDir.string() + "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A store that cannot be read is not a store without a profile: the export
// says what is wrong.
TEST_F(ProfileTransferTest, AnExportFromAStoreThatCannotBeReadSaysSo) {
    Start();
    Prefs::Close();
    TempDir::Write(dir.path() / "a-file", "not a folder");
    EXPECT_FALSE(Prefs::Open(dir.path() / "a-file"));
    const LogCapture log;
    const std::filesystem::path file = dir.path() / "carried.txt";
    EXPECT_EQ(ProfileTransfer::Run(file, {}), 1);
    EXPECT_FALSE(ProfileTransfer::ExportProfile(file));
    EXPECT_TRUE(log.Contains("Profile export: the settings store cannot be read"));
    EXPECT_FALSE(log.Contains("no profile is stored"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileTransferTest, TheCommandLineExportsAndImports) {
    UserDataManager& manager = Start();
    manager.AddGold(321);
    Prefs::Close();
    const std::filesystem::path file = dir.path() / "carried.txt";
    EXPECT_EQ(RunGame(dir.path(), "--export-profile '" + file.string() + "'"), 0);
    ASSERT_TRUE(std::filesystem::exists(file));

    TempDir other("other-device");
    EXPECT_EQ(RunGame(other.path(), "--export-profile '" + file.string() + "'"), 1)
        << "no profile there to export";
    EXPECT_EQ(RunGame(other.path(), "--import-profile '" + file.string() + "'"), 0);
    TempDir::Write(dir.path() / "bad.txt", "not a profile");
    EXPECT_EQ(RunGame(other.path(), "--import-profile '" + (dir.path() / "bad.txt").string() + "'"),
              1);
    EXPECT_EQ(RunGame(other.path(), "--import-profile a --export-profile b"), 2);

    TempDir empty("empty-device");
    EXPECT_EQ(RunGame(empty.path(), "--import-profile '" + (dir.path() / "bad.txt").string() + "'"),
              1);
    ASSERT_TRUE(Prefs::Open(empty.path()));
    EXPECT_FALSE(Prefs::HasKey(UserDataManager::kGameDataKey))
        << "a refused import does not even start a profile";
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(other.path()));
    UserDataManager& moved = Start();
    EXPECT_EQ(moved.GetGold(), 321);
}

}  // namespace
}  // namespace gemfall::test
