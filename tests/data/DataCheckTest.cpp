/*
 * Runs CheckGameData over the shipped tables, which must give no problems, and over copies with a
 * single edit, which must give a message naming the fault. Each edited case starts from a fresh
 * TempFolder filled by CopyShipped, changes one table and searches the joined problem list for an
 * expected fragment. Because only a fragment is sought, further problems caused by the same edit
 * do not fail a case. The edits match literal text of the shipped tables, CR LF breaks included,
 * so a change to those rows may need a change here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "data/DataCheck.h"

namespace gemfall::test {
namespace {

// Puts each problem on its own line, so one search covers the whole list; no problems give an
// empty string, in which no expected fragment can be found.
std::string JoinedProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) {
        text += problem + "\n";
    }
    return text;
}

TEST(DataCheckTest, ShippedTablesAreSound) {
    const std::vector<std::string> problems = CheckGameData(ShippedAssets());
    EXPECT_TRUE(problems.empty()) << JoinedProblems(problems);
}

// A copy of the shipped tables with one fault put in.
struct Break {
    // Bare table name: the loop puts "Table/" in front, and TempFolder's Read and Write append
    // ".csv" themselves, so only the removal has to add it.
    std::string file;
    // Replaced at its first appearance; an empty `to` with an empty `from`
    // deletes the file.
    std::string from;
    std::string to;
    std::string expected;
};

TEST(DataCheckTest, EachKindOfBreakIsFound) {
    const Break breaks[] = {
        {"Table_CharacterList", ",AimUIScale,", ",AimScale,", "column \"AimUIScale\" missing"},
        {"Table_StageList", "Training Grounds,UI/Stage/Stage_01,1,5,",
         "Training Grounds,UI/Stage/Stage_01,1,five,",
         "Table_StageList.csv line 2 column \"EnemyCount\": \"five\" is not an integer"},
        {"Table_StageList", "Training Grounds,UI/Stage/Stage_01,1,5,6,",
         "Training Grounds,UI/Stage/Stage_01,1,5,1000000000,",
         "Table_StageList.csv line 2 column \"TotalEnemyCount\": 1000000000 is not from 1 to "
         "1000"},
        {"Table_ChestList", "\r\n1,1,5,60,3,", "\r\n1,1,5,60,999999999,",
         "Table_ChestList.csv line 2 column \"SelectCount\": 999999999 is not from 1 to 32"},
        {"Table_ShopProductList", ",0.99,", ",cheap,",
         "column \"Price\": \"cheap\" is not a number"},
        {"Table_LvExp", "\r\n3,250\r\n", "\r\n3,90\r\n", "level 3: experience 90 does not rise"},
        {"Table_LvExp", "\r\n3,250\r\n", "\r\n2,250\r\n", "grade 2 repeated"},
        {"Table_PlayLvExp", "\r\n2,30\r\n", "\r\n3,30\r\n", "level 3 where 2 belongs"},
        {"Table_CharacterAbility", "\r\n1,2,12,", "\r\n1,3,12,",
         "fighter 1: level 3 where 2 belongs"},
        {"Table_CharacterAbility", "\r\n1,3,12,200,4,", "\r\n1,3,12,50,4,",
         "price and cards must not fall"},
        {"Table_CardShopProductList", "\r\n1,2,1,1,", "\r\n1,2,1,99,",
         "fighter 99 is not in the fighter table"},
        {"Table_ChestList", "\r\n2,1,8,", "\r\n2,9,8,", "chest 9 has no reward list"},
        {"Table_ChestList", "\r\n3,", "\r\n4,", "steps must run 1, 2, 3"},
        {"Table_ChestList", "\r\n1,1,5,60,3,", "\r\n1,1,5,60,7,",
         "chest 1 has 6 rewards to draw for one fighter, fewer than SelectCount 7"},
        {"Table_Language", "\r\n430,", "\r\n4300,",
         "the code: word 430 is not in the language table"},
        {"Table_SkillList", ",601,", ",6999,",
         "skill 1 Name: word 6999 is not in the language table"},
        {"Table_Language", "\r\n101,전투,", "\r\n101,,", "word 101 has no Korean text"},
        {"Table_EnemyLv", "\r\n1,1,1,1,1,", "\r\n11,1,1,1,1,",
         "stage 11 step 1 is not in the stage table"},
        {"Table_EnemyLv", "\r\n1,1,1,1,1,", "\r\n1,1,12,1,1,",
         "fighter level 12 is not a collection level"},
        {"Table_EnemyLv", "\r\n1,1,1,1,1,0,0,", "\r\n1,1,1,1,1,17,1,",
         "skill 17 is not in the skill table"},
        {"Table_StageList", "\r\n1,Training Grounds,UI/Stage/Stage_01,1,5,6,",
         "\r\n1,Training Grounds,UI/Stage/Stage_01,1,7,6,",
         "EnemyCount must be from 1 to TotalEnemyCount"},
        {"Table_UserName", "\r\nxXSniperXx\r\n", "\r\nDARKKNIGHT\r\n",
         "\"DARKKNIGHT\" appears twice"},
        {"Table_UserName", "", "", "Table/Table_UserName.csv: missing"},
        {"Table_ChestRewardList", "\r\n1,12,", "\r\n1,11,", "is never drawn"},
    };
    for (const Break& fault : breaks) {
        // Made inside the loop so that each fault meets an otherwise unchanged set of tables and
        // faults do not add up.
        TempFolder folder;
        folder.CopyShipped();
        const std::string name = "Table/" + fault.file;
        if (fault.from.empty()) {
            std::filesystem::remove(folder.path() / (name + ".csv"));
        } else {
            std::string text = folder.Read(name);
            const auto at = text.find(fault.from);
            // A pattern that no longer occurs in the shipped table stops the test here; otherwise
            // replace would throw on npos.
            ASSERT_NE(at, std::string::npos) << fault.file << ": " << fault.from;
            text.replace(at, fault.from.size(), fault.to);
            folder.Write(name, text);
        }
        const std::vector<std::string> problems = CheckGameData(folder.path());
        EXPECT_NE(JoinedProblems(problems).find(fault.expected), std::string::npos)
            << "expected \"" << fault.expected << "\" in:\n"
            << JoinedProblems(problems);
    }
}

// Lines the reader leaves unread, cuts short or reads only in part: a blank
// line in the middle, a file that ends inside a row, a row with more cells
// than headers.
TEST(DataCheckTest, LinesLeftUnreadOrCutAreFound) {
    struct Case {
        std::string name;
        // A plain function pointer, so the lambdas below must capture nothing.
        std::string (*edit)(const std::string& text);
        std::string expected;
    };
    const Case cases[] = {
        {"a blank line",
         [](const std::string& text) {
             const auto third = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2);
             return text.substr(0, third + 2) + "\r\n" + text.substr(third + 2);
         },
         "Table_StageList.csv: line 4 is empty or starts with an empty cell, so the "},
        {"a cut file",
         [](const std::string& text) {
             // Starting 3 from the end skips the file's closing "\r\n" and finds the break before
             // the last row. The cut then falls at that row's second comma: "9,a,b" would end as
             // "9,a", two cells and no line break.
             const auto lastLine = text.rfind("\r\n", text.size() - 3);
             return text.substr(0, text.find(',', text.find(',', lastLine) + 1));
         },
         ", which has 2 of the 7 cells: it looks cut off"},
        {"extra cells",
         [](const std::string& text) {
             const auto second = text.find("\r\n", text.find("\r\n") + 2);
             return text.substr(0, second) + ",surplus" + text.substr(second);
         },
         "Table_StageList.csv: line 2 has more cells than the 7 headers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.CopyShipped();
        folder.Write("Table/Table_StageList", c.edit(folder.Read("Table/Table_StageList")));
        const std::vector<std::string> problems = CheckGameData(folder.path());
        EXPECT_NE(JoinedProblems(problems).find(c.expected), std::string::npos)
            << JoinedProblems(problems);
    }
}

TEST(DataCheckTest, AnUnmarkedFileIsFound) {
    TempFolder folder;
    folder.CopyShipped();
    const std::string text = folder.Read("Table/Table_StageList");
    // Drops the three bytes of the UTF-8 mark and leaves the rest as it was, so the missing mark
    // is the only difference from the shipped table.
    folder.Write("Table/Table_StageList", text.substr(3));
    const std::vector<std::string> problems = CheckGameData(folder.path());
    EXPECT_NE(JoinedProblems(problems).find("Table_StageList.csv: no UTF-8 byte-order mark"),
              std::string::npos)
        << JoinedProblems(problems);
}

}  // namespace
}  // namespace gemfall::test
