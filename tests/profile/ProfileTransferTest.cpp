/*
 * Tests carrying a profile from one device to another in an encrypted file, both by calling
 * ProfileTransfer directly and by running the game's executable with its command-line options. A
 * successful import replaces the profile in the running manager and in the store, so the tests
 * look at the live object and then use Restart, which reads back only what was written. Refused
 * imports are made by editing the JSON of a real profile and encrypting it under the transfer key.
 * The fixture's store is closed before a child process opens the same folder.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "ProfileFixture.h"
#include "platform/core/AtomicFile.h"
#include "profile/ProfileTransfer.h"

namespace gemfall::test {
namespace {

using ProfileTransferTest = ProfileTest;

// ResetData and Restart play the part of the other device: they bring the gold to 0, so the 1234
// at the end has to come out of the file. `manager` stays usable after a Restart because Manager()
// returns the registered instance, not a new object.
TEST_F(ProfileTransferTest, AnExportedProfileImportsInPlaceOfAnother) {
    UserDataManager& manager = Start();
    manager.AddGold(1234);
    manager.SetNickName("Traveller");
    const std::filesystem::path file = dir.path() / "profile.txt";
    ASSERT_TRUE(ProfileTransfer::ExportProfile(file));
    const std::string exported = TempDir::Read(file);
    EXPECT_EQ(exported.find("Traveller"), std::string::npos) << "the file is encrypted";
    // The newline keeps the comparison meaningful for a file that closes with a line end: against
    // the bare stored text, that one character would make the two differ even if the same key had
    // been used.
    EXPECT_NE(exported, Prefs::GetString(UserDataManager::kGameDataKey) + "\n")
        << "under the transfer key, not the profile key";

    manager.ResetData();
    Restart();
    EXPECT_EQ(manager.GetGold(), 0);
    ASSERT_TRUE(ProfileTransfer::ImportProfile(file));
    // Read from the live manager, before a restart: the import has to replace the profile in
    // memory as well as the one in the store.
    EXPECT_EQ(manager.GetNickName(), "Traveller");
    EXPECT_EQ(Restart().GetGold(), 1234) << "the import is stored";
}

// The transfer text of `data` as an export writes it, changed by `edit`.
std::string Transfer(const UserData& data, const std::function<void(nlohmann::json&)>& edit) {
    // nlohmann::json keeps an object's members sorted by name, so dump() writes them in another
    // order than UserRecordsJson::Write does. An import of this text has to find members by name,
    // not by position.
    nlohmann::json object = nlohmann::json::parse(UserRecordsJson::Write(data));
    edit(object);
    return AES256Cipher::AES_encrypt(object.dump(), ProfileKeys::Current().transferKey).value();
}

// Nothing of an import is stored before all of it is known sound: it decrypts,
// every member of its version is there with its type, its version is not
// newer than the game's, and every value is one the game could have made.
TEST_F(ProfileTransferTest, AnImportThatIsNoSoundProfileChangesNothing) {
    UserDataManager& manager = Start();
    manager.AddGold(50);
    // A copy, so the cases below all start from the same valid profile with 50 gold, whatever
    // happens to the manager in between.
    const UserData exported = manager.userData;
    const std::string before = Prefs::GetString(UserDataManager::kGameDataKey);
    const std::filesystem::path file = dir.path() / "import.txt";
    using nlohmann::json;
    // `why` is a piece of the log message that the refusal must contain, which ties each case to
    // its own check and not just to some failure.
    struct Case {
        std::string content;
        std::string_view why;
    };
    // Apart from the first three texts, each case breaks one thing in an otherwise valid profile.
    // The key case puts the masked value at the top of the int range, so adding any positive mask
    // to it no longer fits an int.
    const Case cases[] = {
        {"garbage", "does not decrypt"},
        // The stored form under the profile key is not a transfer.
        {before, "does not decrypt"},
        {AES256Cipher::AES_encrypt("{}", ProfileKeys::Current().transferKey).value(),
         "'UserKey' is missing"},
        {Transfer(exported, [](json& o) { o.erase("chestOpenStep"); }),
         "'chestOpenStep' is missing"},
        {Transfer(exported, [](json& o) { o["characterList"][0].erase("lv"); }), "'lv' is missing"},
        {Transfer(exported, [](json& o) { o["grade"] = "high"; }), "'grade' is not a whole number"},
        {Transfer(exported, [](json& o) { o["version"] = 4; }),
         "made by a newer version of the game (profile version 4; this one reads up to 3)"},
        {Transfer(exported, [](json& o) { o.erase("rankSecret"); }), "'rankSecret' is missing"},
        {Transfer(exported, [](json& o) { o["seasonExp"] = -2; }),
         "the season's experience -2 is below 0"},
        {Transfer(exported,
                  [](json& o) {
                      // An amount is stored as value plus randValue, so a negative amount has to
                      // be built around the mask. With a randValue of 3000 the value becomes
                      // -3005, and the sum is -5.
                      o["goldList"][0]["value"] = -o["goldList"][0]["randValue"].get<int>() - 5;
                  }),
         "gold amount -5"},
        {Transfer(exported, [](json& o) { o["keyList"][0]["value"] = 2147483647; }), "key amount"},
        {Transfer(exported, [](json& o) { o["exp"] = -1; }), "experience -1"},
        {Transfer(exported, [](json& o) { o["grade"] = 51; }), "grade 51 is not between 1 and 50"},
        {Transfer(exported, [](json& o) { o["currentSelectCharacterNo"] = 7; }),
         "the selected fighter 7 is not owned"},
        {Transfer(exported,
                  [](json& o) {
                      // Level and card count are valid here, so the fighter number is the one
                      // thing left to refuse.
                      o["characterList"].push_back({{"characterNo", 99}, {"lv", 1}, {"amount", 0}});
                  }),
         "fighter 99 is not in the fighter table"},
        {Transfer(exported, [](json& o) { o["characterList"].push_back(o["characterList"][0]); }),
         "fighter 1 is owned twice"},
        {Transfer(exported, [](json& o) { o["characterList"][0]["lv"] = 0; }),
         "fighter 1 has level 0"},
        {Transfer(exported, [](json& o) { o["characterList"][0]["lv"] = 99; }),
         "fighter 1 has level 99"},
        {Transfer(exported, [](json& o) { o["characterList"][1]["amount"] = -4; }),
         "fighter 2 has -4 cards"},
        {Transfer(exported, [](json& o) { o["currentStageNo"] = 99999; }),
         "stage 99999 is not in the stage table"},
        {Transfer(exported, [](json& o) { o["currentStageStep"] = -3; }),
         "step -3 of stage 1 is not between 0 and"},
        {Transfer(exported, [](json& o) { o["chestOpenStep"] = 0; }),
         "chest step 0 is not in the chest table"},
        {Transfer(exported,
                  [](json& o) {
                      // The outermost braces make a list with one object in it: nlohmann::json
                      // turns a brace list into an object when every entry is a pair that starts
                      // with a string, and into an array otherwise.
                      o["shopCardList"] = {{{"cardNo", 9999}, {"state", 0}}};
                  }),
         "card-shop product 9999"},
        {Transfer(exported,
                  [](json& o) {
                      o["characterShowAdsList"] = {{{"characterNo", 7}, {"count", -1}}};
                  }),
         "toward fighter 7 are -1"},
        {Transfer(exported, [](json& o) { o["useGoldCoupon"] = 2; }), "gold coupon state 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir::Write(file, c.content);
        // A new capture for each case, so a message logged for an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(ProfileTransfer::ImportProfile(file));
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_TRUE(log.Contains("nothing changed"));
        // Both copies are checked: the stored text must be identical to what it was, and the
        // profile in memory must still have its 50 gold.
        EXPECT_EQ(Prefs::GetString(UserDataManager::kGameDataKey), before);
        EXPECT_EQ(manager.GetGold(), 50);
    }
    LogCapture log;
    // A path with no file behind it is refused like bad content, and the log names the file.
    EXPECT_FALSE(ProfileTransfer::ImportProfile(dir.path() / "missing.txt"));
    EXPECT_TRUE(log.Contains("missing.txt"));
}

// What the game itself makes imports, older formats included.
TEST_F(ProfileTransferTest, ProfilesTheGameCouldHaveMadeImport) {
    UserDataManager& manager = Start();
    UserData exported = manager.userData;
    // Adds to the masked value and leaves randValue alone, so the amount rises from 0 to 70 in
    // this copy while the manager itself stays at 0.
    exported.goldList[0].value += 70;
    // The number after the last stage is what a profile holds once all are cleared. No table row
    // has it, yet the import must accept it, unlike the 99999 refused above.
    const int lastStage = static_cast<int>(tables.StageList.size());
    using nlohmann::json;
    struct Case {
        const char* name;
        std::string content;
        int stage;
    };
    const Case cases[] = {
        {"a profile from before the version member",
         Transfer(
             exported,
             [](json& o) {
                 // Without a version member the profile counts as an old one, so the ranking's
                 // members may be absent too.
                 o.erase("version");
                 for (const char* added : {"rankSecret", "rankNickName", "seasonNo", "seasonExp"}) {
                     o.erase(added);
                 }
             }),
         1},
        {"a profile from before the ranking's members",
         Transfer(
             exported,
             [](json& o) {
                 // Version 2 ended before these four members. The same absence under the current
                 // version is refused, as the 'rankSecret' case above shows.
                 o["version"] = 2;
                 for (const char* added : {"rankSecret", "rankNickName", "seasonNo", "seasonExp"}) {
                     o.erase(added);
                 }
             }),
         1},
        {"every stage cleared",
         Transfer(exported, [lastStage](json& o) { o["currentStageNo"] = lastStage + 1; }),
         lastStage + 1},
    };
    const std::filesystem::path file = dir.path() / "import.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to an empty profile first, or the 70 gold imported by the previous case would let
        // this one pass without importing anything.
        manager.ResetData();
        Restart();
        TempDir::Write(file, c.content);
        ASSERT_TRUE(ProfileTransfer::ImportProfile(file));
        // The restart also puts the stored profile back into `manager`, so the stage checked next
        // comes from the store as well.
        EXPECT_EQ(Restart().GetGold(), 70);
        EXPECT_EQ(manager.GetCurrentStageNo(), c.stage);
    }
}

TEST_F(ProfileTransferTest, FilesAreReplacedWholeNeverThroughALink) {
    const std::filesystem::path file = dir.path() / "out.txt";
    TempDir::Write(file, "old");
    // Links planted where the temporary file goes: to a file of the player's
    // and to nothing (a plain create would make its target).
    const std::filesystem::path victim = dir.path() / "victim.txt";
    TempDir::Write(victim, "precious");
    // Both of these names are taken before the write starts, and it still has to succeed without
    // writing through either link.
    const std::filesystem::path planted[] = {AtomicFile::TemporaryPath(file, 1),
                                             AtomicFile::TemporaryPath(file, 2)};
    std::filesystem::create_symlink(victim, planted[0]);
    std::filesystem::create_symlink(dir.path() / "made.txt", planted[1]);
    ASSERT_TRUE(ProfileTransfer::WriteFileAtomically(file, "new text"));
    EXPECT_EQ(TempDir::Read(file), "new text");
    EXPECT_EQ(TempDir::Read(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "made.txt"));
    // The planted links may stay, so only a temporary name that is not a link counts as left
    // behind. is_symlink() looks at the entry itself, not at what it points to.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const bool temporary = entry.path().filename().string().find(".tmp") != std::string::npos;
        EXPECT_TRUE(!temporary || entry.is_symlink())
            << "a temporary file is left: " << entry.path();
    }
    LogCapture log;
    // The folder "no" does not exist, so no file can be created there. The failure is reported by
    // the return value and the log.
    EXPECT_FALSE(ProfileTransfer::WriteFileAtomically(dir.path() / "no" / "such.txt", "x"));
    EXPECT_TRUE(log.Contains("Cannot write"));
}

// The game's own command line, in a folder of its own.
int RunGame(const std::filesystem::path& dataDir, const std::string& arguments) {
    // The paths are in single quotes so that spaces in them survive the shell; callers quote the
    // paths inside `arguments` the same way.
    const std::string command = std::string("'") + GEMFALL_EXECUTABLE + "' --data-dir '" +
                                dataDir.string() + "' " + arguments + " 2>/dev/null";
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A run that
    // did not exit normally gives -1, which matches none of the codes the tests expect.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A store that cannot be read is not a store without a profile: the export
// says what is wrong.
TEST_F(ProfileTransferTest, AnExportFromAStoreThatCannotBeReadSaysSo) {
    Start();
    Prefs::Close();
    // A plain file where the store's folder should be makes Open fail, whatever the permissions of
    // the user running the test.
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
    // The child process opens this same folder, so the store is closed first and the gold is in
    // the file by then.
    Prefs::Close();
    const std::filesystem::path file = dir.path() / "carried.txt";
    EXPECT_EQ(RunGame(dir.path(), "--export-profile '" + file.string() + "'"), 0);
    ASSERT_TRUE(std::filesystem::exists(file));

    TempDir other("other-device");
    // The target already holds the first device's export. The failed export must leave it as it
    // was, since the next step imports it.
    EXPECT_EQ(RunGame(other.path(), "--export-profile '" + file.string() + "'"), 1)
        << "no profile there to export";
    EXPECT_EQ(RunGame(other.path(), "--import-profile '" + file.string() + "'"), 0);
    TempDir::Write(dir.path() / "bad.txt", "not a profile");
    EXPECT_EQ(RunGame(other.path(), "--import-profile '" + (dir.path() / "bad.txt").string() + "'"),
              1);
    // Asking for both directions at once is a usage error with its own code, 2, apart from the 1
    // of a transfer that failed.
    EXPECT_EQ(RunGame(other.path(), "--import-profile a --export-profile b"), 2);

    TempDir empty("empty-device");
    EXPECT_EQ(RunGame(empty.path(), "--import-profile '" + (dir.path() / "bad.txt").string() + "'"),
              1);
    ASSERT_TRUE(Prefs::Open(empty.path()));
    EXPECT_FALSE(Prefs::HasKey(UserDataManager::kGameDataKey))
        << "a refused import does not even start a profile";
    // Prefs has one store open at a time, so this one is closed before the other device's folder
    // is opened.
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(other.path()));
    UserDataManager& moved = Start();
    EXPECT_EQ(moved.GetGold(), 321);
}

}  // namespace
}  // namespace gemfall::test
