/*
 * Checks that the content checker accepts the shipped data and describes what is wrong with
 * damaged data. Each damaging test works on its own DataCopy, changes or removes files in it, and
 * searches the checker's report for the expected sentences. Check() returns the problems as a
 * list, while Run() prints them and gives an exit code, so the two are tested separately. The
 * expected texts quote file names, values and limits, so a change to the shipped data or to a
 * message may need a change here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempDir.h"
#include "content/ContentCheck.h"
#include "data/DataFixture.h"

namespace gemfall::test {
namespace {

// Ends each problem with a line break, so that one text serves both for searching and for failure
// messages; no problems give an empty string.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) {
        text += problem + "\n";
    }
    return text;
}

// A copy of the whole shipped data folder, to be broken one file at a time.
class DataCopy {
public:
    // The copy takes the contents of the shipped folder, subfolders included, into the temporary
    // one, so paths such as "stages/town.json" hold in both.
    DataCopy() {
        std::filesystem::copy(ShippedAssets(), dir_.path(),
                              std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Changes the JSON file `name` (below the folder) through `change`.
    void EditJson(const std::string& name,
                  const std::function<void(nlohmann::ordered_json&)>& change) const {
        // The ordered type keeps the keys in the file's order, so the written file differs from
        // the shipped one in the change and perhaps in white space, not in the sequence of its
        // entries.
        nlohmann::ordered_json json =
            nlohmann::ordered_json::parse(TempDir::Read(dir_.path() / name));
        change(json);
        TempDir::Write(dir_.path() / name, json.dump(1));
    }
    // Replaces the first `from` in the text file `name` by `to`.
    void EditText(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = TempDir::Read(dir_.path() / name);
        const auto at = text.find(from);
        // Guards against shipped data that no longer contains the text; without it a test would go
        // on with an undamaged file. The assertion leaves this function only, and the caller
        // continues with the file unchanged.
        ASSERT_NE(at, std::string::npos) << name << ": " << from;
        text.replace(at, from.size(), to);
        TempDir::Write(dir_.path() / name, text);
    }

private:
    // Must exist before the constructor's body copies into it, which member initialisation
    // ensures.
    TempDir dir_{"content"};
};

TEST(ContentCheckTest, TheShippedDataIsSound) {
    const std::vector<std::string> problems = ContentCheck::Check(ShippedAssets());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // Capturing starts after the first check, so the text examined below comes from Run() alone.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ContentCheck::Run(ShippedAssets()), 0);
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("The tables, stage files and config files in"),
        std::string::npos);
}

// Each break of a stage or config file, or of a reference between files, is
// told with its file and place.
TEST(ContentCheckTest, StageAndConfigFilesAndTheirReferencesAreChecked) {
    using Json = nlohmann::ordered_json;
    // A case pairs one way of damaging a copy with pieces of text that must all turn up in the
    // report.
    struct Case {
        std::string name;
        std::function<void(const DataCopy&)> breakIt;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a number for a floor",
         [](const DataCopy& data) {
             // The braces make an array holding the number 5, not a plain number. One broken stage
             // file gives two problems: its own, and that of the table row that plays on it.
             data.EditJson("stages/arena_01.json", [](Json& j) { j["floors"] = {5}; });
         },
         {"stages/arena_01.json: 'floors[0]' is 5 where an object belongs",
          "Table/Table_StageList.csv: stage 1 step 1 plays on arena 1, whose stage file is "
          "refused"}},
        {"an arena the list leaves out",
         [](const DataCopy& data) {
             // The fourth arena's file stays where it is; it is the table's reference to arena 4
             // that no longer fits a list of three.
             data.EditJson("stages/stages.json", [](Json& j) {
                 j["arenas"] = {"arena_01.json", "arena_02.json", "arena_03.json"};
             });
         },
         {"plays on arena 4, but stages/stages.json lists 3 arenas"}},
        {"a monster without a model or a brain",
         [](const DataCopy& data) {
             data.EditJson("stages/arena_02.json", [](Json& j) {
                 // Two mistakes in one entry, both expected in the report, so the check must not
                 // stop at the first.
                 j["npcs"][0]["CharacterNo"] = 105;
                 j["npcs"][0]["AINo"] = 9;
             });
         },
         {"stages/arena_02.json: 'npcs[0]' has CharacterNo 105, which is no monster's model",
          "stages/arena_02.json: 'npcs[0]' has AINo 9, but config/AIConfig.json has 1 monster "
          "brains"}},
        {"a town without its services",
         [](const DataCopy& data) {
             // Removes the whole section instead of emptying it, to test for a missing key.
             data.EditJson("stages/town.json", [](Json& j) { j.erase("town"); });
         },
         {"stages/town.json: the town has no 'town'"}},
        {"a negative time in a config file",
         [](const DataCopy& data) {
             data.EditJson("config/GameConfig.json", [](Json& j) { j["CardRefreshTime"] = -30; });
         },
         {"config/GameConfig.json: 'CardRefreshTime' is -30, below the smallest, 1"}},
        {"a brain's negative decision time",
         [](const DataCopy& data) {
             // Zero is still allowed here, so -1 is the nearest whole number outside the range;
             // the card refresh time above has 1 as its smallest.
             data.EditJson("config/AIConfig.json",
                           [](Json& j) { j["AIPlayerList"][0]["DecisionTimeMin"] = -1; });
         },
         {"config/AIConfig.json: 'AIPlayerList[0].DecisionTimeMin' is -1, below the smallest, "
          "0"}},
        {"a line-up's brain that is not there",
         [](const DataCopy& data) {
             // The leading line break ties the match to the start of a row. The fifth column
             // changes from 1 to 9, and the bot brains number five.
             data.EditText("Table/Table_EnemyLv.csv", "\r\n1,1,1,1,1,", "\r\n1,1,1,1,9,");
         },
         {"Table/Table_EnemyLv.csv: stage 1 step 1: AIIndex 9 is no bot brain "
          "(config/AIConfig.json has 5)"}},
        {"a billion sound players",
         [](const DataCopy& data) {
             // A count like this would have the game create that many audio sources, hence an
             // upper limit besides the lower one.
             data.EditJson("config/SoundManager.json",
                           [](Json& j) { j["EffectSoundCountMy"] = 1000000000; });
         },
         {"config/SoundManager.json: 'EffectSoundCountMy' is 1000000000, above the largest, 32"}},
        {"a missing config file",
         [](const DataCopy& data) {
             // A file that is gone must be reported as a problem like the others, not end the
             // check early.
             std::filesystem::remove(data.path() / "config" / "GamePlayConfig.json");
         },
         {"config/GamePlayConfig.json: there is no such file"}},
        {"a short key",
         [](const DataCopy& data) {
             // Fifteen characters where 32 are required. The text is distinctive so that the
             // search at the end of the loop can tell whether it was printed.
             data.EditJson("config/BuildSettings.json",
                           [](Json& j) { j["transferKey"] = "too-short-a-key"; });
         },
         {"BuildSettings.json: 'transferKey' must be 32 printable ASCII characters"}},
        {"a ranking without its season",
         [](const DataCopy& data) {
             // The rest of the ranking section stays, so the report has to name the one key inside
             // it.
             data.EditJson("config/BuildSettings.json",
                           [](Json& j) { j["ranking"].erase("season"); });
         },
         {"BuildSettings.json: 'ranking.season' must be a whole number from 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that the damage of one does not show up in the report of
        // the next.
        const DataCopy data;
        c.breakIt(data);
        const std::string problems = Joined(ContentCheck::Check(data.path()));
        // Searched as parts of the report: further problems caused by the same damage are allowed,
        // and their order does not matter.
        for (const std::string& expected : c.expected) {
            EXPECT_NE(problems.find(expected), std::string::npos)
                << "expected \"" << expected << "\" in:\n"
                << problems;
        }
        // Only the short key case writes this text, but the check costs nothing in the others. A
        // report may name the key's field, not repeat its value.
        EXPECT_EQ(problems.find("too-short-a-key"), std::string::npos) << "no key is shown";
    }
}

TEST(ContentCheckTest, AFolderWithProblemsFailsTheRun) {
    const DataCopy data;
    // One bad value in one file is enough to turn the exit code from 0 to 1.
    data.EditJson("stages/arena_03.json", [](nlohmann::ordered_json& j) { j["PlayTime"] = -120; });
    testing::internal::CaptureStdout();
    EXPECT_EQ(ContentCheck::Run(data.path()), 1);
    // Fetching the text also ends the capture, so it is done before the checks that may print a
    // failure.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("stages/arena_03.json: 'PlayTime' is -120, below the smallest, 1"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("problem"), std::string::npos);
}

}  // namespace
}  // namespace gemfall::test
