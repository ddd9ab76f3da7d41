/*
 * Checks the game's tables in two passes and gathers the findings as lines of text. The first pass
 * works on each file's text: its encoding mark, line layout and header columns. The second takes
 * tables already loaded into a TableManager and compares their rows within and across tables, such
 * as level runs, word ids and chest rewards. The checkers append to one shared vector through
 * Problems, so lines come out in call order and most faults do not stop the later checks.
 * CheckGameData runs both passes and points the reader at another data folder while the tables
 * load.
 */
#include "data/DataCheck.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "data/WordID.h"

namespace gemfall {

namespace {

// Both members are views and own no text: whatever they point at must live as long as the contract
// does.
struct TableContract {
    std::string_view file;
    std::vector<std::string_view> columns;
};

// Builds the list anew on each call. It names only the columns that must be present; further
// columns in a file are not reported.
std::vector<TableContract> Contracts() {
    using TM = TableManager;
    std::vector<std::string_view> language = {"ID"};
    // Static because the returned contracts hold views into these strings. With an ordinary local
    // vector the views would dangle once the function returned.
    static const std::vector<std::string> fontColumns = [] {
        std::vector<std::string> names;
        for (const std::string_view column : TM::kLanguageColumns) {
            names.push_back(std::string(column) + "_Font");
        }
        return names;
    }();
    // Each language column is followed by its font column: a column "X" adds "X" and then
    // "X_Font", so the contract holds ID plus two names per language.
    for (int i = 0; i < kLanguageColumnCount; ++i) {
        language.push_back(TM::kLanguageColumns[i]);
        language.push_back(fontColumns[static_cast<std::size_t>(i)]);
    }
    return {
        {TM::kCharacterListFile,
         {"No", "Name", "WeaponNo", "UnlockLv", "UI", "Sound", "Desc", "PriceType", "Price",
          "PriceDesc", "AimUI", "AimUIScale", "IsDefault"}},
        {TM::kCharacterAbilityFile,
         {"No", "Lv", "PriceType", "Price", "UpgradeNeedAmount", "PlayRespawnTime", "HP", "Damage",
          "MoveSpeed", "DieHPBonus", "DieDamageBonus"}},
        {TM::kCharacterAbilityPlayFile, {"No", "Lv", "HP", "Damage", "MoveSpeed"}},
        {TM::kSkillListFile, {"No", "Icon", "Name", "SelectDesc", "Desc", "Prob"}},
        {TM::kSkillAbilityListFile, {"No", "Lv", "AbilityValue01", "AbilityValue02"}},
        {TM::kLvExpFile, {"Lv", "Exp"}},
        {TM::kUserNameFile, {"NickName"}},
        {TM::kEnemyLvFile,
         {"StageNo", "Step", "CharacterLv", "PlayLv", "AIIndex", "Skill01", "Skill01Lv", "Skill02",
          "Skill02Lv", "Skill03", "Skill03Lv", "Skill04", "Skill04Lv", "Skill05", "Skill05Lv",
          "Skill06", "Skill06Lv"}},
        {TM::kChestListFile,
         {"ChestStep", "ChestNo", "NeedKey", "WaitTime", "SelectCount", "PickCount", "AdsPickCount",
          "Goods"}},
        {TM::kChestRewardListFile, {"ChestNo", "ItemType", "Item", "Amount", "Prob", "Goods"}},
        {TM::kShopProductListFile,
         {"ProductNo", "ProductCategory", "Price", "ItemType", "Amount", "BonusAmount", "Goods",
          "Name", "Desc"}},
        {TM::kCardShopProductListFile,
         {"ProductNo", "Category", "ItemType", "Item", "PriceType1", "Price1", "Amount1",
          "PriceType2", "Price2", "Amount2", "Goods", "Name", "Desc"}},
        {TM::kStageListFile,
         {"StageNo", "Name", "IMG", "MapIndex", "EnemyCount", "TotalEnemyCount", "IsOpen"}},
        {TM::kPlayLvExpFile, {"Lv", "Exp"}},
        {TM::kLanguageFile, language},
    };
}

// Collects the problems, each prefixed with its table file.
class Problems {
public:
    // Keeps a pointer to the caller's vector, which must outlive this object. Callers may also
    // push finished lines into that vector directly.
    explicit Problems(std::vector<std::string>& out) : out_(&out) {}

    // Joins the parts from left to right into one line: Add("T", "level ", 3) stores "T.csv: level
    // 3". A part must fit one of the Append overloads below.
    template <class... Parts>
    void Add(std::string_view file, const Parts&... parts) {
        std::string line(file);
        line += ".csv: ";
        (Append(line, parts), ...);
        out_->push_back(std::move(line));
    }

private:
    static void Append(std::string& line, std::string_view text) { line.append(text); }
    static void Append(std::string& line, const std::string& text) { line.append(text); }
    // A string literal converts equally well to string_view and to std::string, so without this
    // overload such a part would make the call ambiguous.
    static void Append(std::string& line, const char* text) { line.append(text); }
    static void Append(std::string& line, int value) { line.append(std::to_string(value)); }

    std::vector<std::string>* out_;
};

// Takes the plain number, so that a value cast to the enum without matching one of its names can
// still be told apart.
bool IsPriceType(int value) {
    return value == static_cast<int>(ItemPriceType::showAds) ||
           value == static_cast<int>(ItemPriceType::gem) ||
           value == static_cast<int>(ItemPriceType::gold) ||
           value == static_cast<int>(ItemPriceType::dayLogin);
}

bool IsRewardType(int value) {
    return value == static_cast<int>(RewardItemType::character) ||
           value == static_cast<int>(RewardItemType::key) ||
           value == static_cast<int>(RewardItemType::gold) ||
           value == static_cast<int>(RewardItemType::chest);
}

// Lines of a table that the reader leaves unread, cuts short or reads only
// in part.
void CheckLayout(std::string_view file, std::string_view text, Problems& problems) {
    // Layout counts lines from 1, which leaves 0 free to mean "none" for stopLine and cutLine
    // below.
    const CSVLayout layout = CSVReader::Layout(text);
    // With stopLine 12 and one unread line the text ends "so the line after it is not read"; with
    // three it ends "so the 3 lines after it are not read".
    if (layout.stopLine != 0) {
        problems.Add(file, "line ", layout.stopLine, " is empty or starts with an empty cell, so ",
                     layout.unreadLines == 1
                         ? std::string("the line")
                         : "the " + std::to_string(layout.unreadLines) + " lines",
                     " after it ", layout.unreadLines == 1 ? "is" : "are", " not read");
    }
    // A handful of lines says where to look; the count says how many.
    constexpr std::size_t kShown = 5;
    // Seven long lines give one problem that lists the first five numbers and ends "and 2 more";
    // exactly five are listed without that ending.
    if (!layout.longLines.empty()) {
        std::string lines;
        for (std::size_t i = 0; i < layout.longLines.size() && i < kShown; ++i) {
            lines += (i == 0 ? "" : ", ") + std::to_string(layout.longLines[i]);
        }
        if (layout.longLines.size() > kShown) {
            lines += " and " + std::to_string(layout.longLines.size() - kShown) + " more";
        }
        problems.Add(file, layout.longLines.size() == 1 ? "line " : "lines ", lines,
                     layout.longLines.size() == 1 ? " has" : " have", " more cells than the ",
                     layout.headerCount, " headers; the cells past the last header are dropped");
    }
    if (layout.cutLine != 0) {
        problems.Add(file, "the file ends inside line ", layout.cutLine, ", which has ",
                     layout.cutLineCells, " of the ", layout.headerCount,
                     " cells: it looks cut off");
    }
}

// Files and their header lines: present, marked UTF-8, every contract column.
void CheckFiles(const std::filesystem::path& folder, std::vector<std::string>& found) {
    Problems problems(found);
    // Contracts() returns a temporary, which the range-for keeps alive until the loop ends.
    for (const TableContract& contract : Contracts()) {
        bool marked = false;
        const std::optional<std::string> text = CSVReader::ReadText(folder, contract.file, &marked);
        // A file that cannot be read gets this single line; its layout and columns are not looked
        // at.
        if (!text) {
            problems.Add(contract.file, "missing");
            continue;
        }
        // These lines already carry the file prefix, so they go straight into the vector and not
        // through Add, which would prefix them again.
        for (std::string& problem : CheckTableText(contract.file, *text, marked)) {
            found.push_back(std::move(problem));
        }
    }
}

// Level numbers of one key's rows must be 1, 2, 3, ... in file order.
template <class Rows>
void CheckLevels(std::string_view file, std::string_view what, int key, const Rows& rows,
                 Problems& problems) {
    // Works by position, not by sorting: rows with levels 1, 3, 2 fail at the second row. An empty
    // list passes, so callers that need at least one level test for that themselves.
    int expected = 1;
    for (const auto& row : rows) {
        if (row.Lv != expected) {
            problems.Add(file, what, " ", key, ": level ", row.Lv, " where ", expected,
                         " belongs (levels rise by one from 1)");
            // Stops at the first break, because each row after a gap would be off as well: levels
            // 1, 2, 4, 5 give only "level 4 where 3 belongs".
            return;
        }
        ++expected;
    }
}

// Grade and in-match level tables: levels 1, 2, ... with rising experience.
void CheckExpTable(std::string_view file, const OrderedMap<int, int>& table, Problems& problems) {
    if (table.empty()) {
        problems.Add(file, "no rows");
        return;
    }
    int expected = 1;
    // Starts below zero so that the first level may ask for 0 experience.
    int previousExp = -1;
    for (const auto& [lv, exp] : table) {
        if (lv != expected) {
            problems.Add(file, "level ", lv, " where ", expected,
                         " belongs (levels rise by one from 1)");
            return;
        }
        // A fault here does not end the loop, since the next level is compared with this one
        // whatever its value. Experience 0, 100, 100, 150 reports level 3 alone: 100 does not rise
        // over 100, but 150 does.
        if (exp <= previousExp) {
            problems.Add(file, "level ", lv, ": experience ", exp, " does not rise over ",
                         previousExp);
        }
        previousExp = exp;
        ++expected;
    }
}

// Looks up word ids for the other checks. It holds references to the tables and the problem list,
// so both must outlive it.
class WordCheck {
public:
    WordCheck(const TableManager& tables, Problems& problems)
        : tables_(tables), problems_(problems) {}

    // The problem is filed under the table that uses the word, with `user` naming the row and
    // column. Only the id's presence is tested here; empty texts are left to CheckLanguage.
    void Need(int id, std::string_view file, std::string_view user) {
        const LanguageData* word = tables_.LanguageList.Find(id);
        if (word == nullptr) {
            problems_.Add(file, user, ": word ", id, " is not in the language table");
        }
    }

private:
    const TableManager& tables_;
    Problems& problems_;
};

// Checks the fighter table row by row and that each fighter has rows in both level tables. The
// opposite direction, level rows without a fighter, belongs to CheckCharacterLevels.
void CheckCharacters(const TableManager& t, WordCheck& words, Problems& p) {
    const std::string_view file = TableManager::kCharacterListFile;
    if (t.CharacterList.empty()) {
        p.Add(file, "no fighters");
        return;
    }
    int expected = 1;
    bool starter = false;
    for (const auto& [no, info] : t.CharacterList) {
        const std::string who = "fighter " + std::to_string(no);
        // `expected` rises even after a mismatch, so a gap is reported for each fighter behind it:
        // numbers 1, 3, 4 give a line for 3 (2 expected) and one for 4 (3 expected).
        if (no != expected) {
            p.Add(file, who, ": numbers must run 1, 2, 3, ... (", expected, " expected)");
        }
        ++expected;
        if (info.isDefault != 0 && info.isDefault != 1) {
            p.Add(file, who, ": IsDefault must be 0 or 1");
        }
        // A fighter with IsDefault 1 is unlocked by grade and its price is not checked. Any other
        // value, even one just reported as wrong, is checked as a fighter with a price.
        if (info.isDefault == 1) {
            if (info.UnlockLv < 1 || !t.LvExpList.Contains(info.UnlockLv)) {
                p.Add(file, who, ": unlock grade ", info.UnlockLv, " is not a grade");
            }
            // One such fighter is enough, so the flag stays true once set and is judged after the
            // loop.
            starter = starter || info.UnlockLv == 1;
        } else {
            const auto type = info.PriceType;
            if (type != ItemPriceType::gold && type != ItemPriceType::showAds &&
                type != ItemPriceType::dayLogin) {
                p.Add(file, who, ": price type ", static_cast<int>(type),
                      " is not gold, showAds or dayLogin");
            }
            if (info.Price <= 0) {
                p.Add(file, who, ": price must be above 0");
            }
        }
        words.Need(info.PriceDesc, file, who + " PriceDesc");
        // Level 1 stands for the whole list here; gaps further up are found by CheckLevels.
        if (t.GetCharacterAbilityInfo(no, 1) == nullptr) {
            p.Add(TableManager::kCharacterAbilityFile, who, " has no collection levels");
        }
        if (t.GetCharacterAbilityPlayInfo(no, 1) == nullptr) {
            p.Add(TableManager::kCharacterAbilityPlayFile, who, " has no in-match levels");
        }
    }
    if (!starter) {
        p.Add(file, "no starting fighter (IsDefault 1 with UnlockLv 1)");
    }
}

// Goes through the level tables by fighter number, so it also finds rows whose fighter does not
// exist. Such rows are still checked in full.
void CheckCharacterLevels(const TableManager& t, Problems& p) {
    const std::string_view abilityFile = TableManager::kCharacterAbilityFile;
    for (const auto& [no, levels] : t.CharacterAbilityList) {
        if (!t.CharacterList.Contains(no)) {
            p.Add(abilityFile, "fighter ", no, " is not in the fighter table");
        }
        CheckLevels(abilityFile, "fighter", no, levels, p);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const TableCharacterAbilityInfo& row = levels[i];
            if (row.PriceType != ItemPriceType::gold) {
                p.Add(abilityFile, "fighter ", no, " level ", row.Lv,
                      ": upgrades are paid in gold (PriceType 12)");
            }
            if (row.hp <= 0.0f || row.damage <= 0.0f || row.moveSpeed <= 0.0f) {
                p.Add(abilityFile, "fighter ", no, " level ", row.Lv,
                      ": HP, damage and move speed must be above 0");
            }
            // The test on i comes first because level 1 has no row before it. Equal values pass:
            // prices 100, 100, 80 report only the third row.
            if (i > 0 && (row.Price < levels[i - 1].Price ||
                          row.upgradeNeedAmount < levels[i - 1].upgradeNeedAmount)) {
                p.Add(abilityFile, "fighter ", no, " level ", row.Lv,
                      ": price and cards must not fall from the level before");
            }
        }
    }
    const std::string_view playFile = TableManager::kCharacterAbilityPlayFile;
    // In-match levels have no price columns, so only the fighter and the run of level numbers are
    // checked.
    for (const auto& [no, levels] : t.CharacterAbilityPlayList) {
        if (!t.CharacterList.Contains(no)) {
            p.Add(playFile, "fighter ", no, " is not in the fighter table");
        }
        CheckLevels(playFile, "fighter", no, levels, p);
    }
}

// Checks skills against their levels in both directions: a skill without levels, then levels
// without a skill.
void CheckSkills(const TableManager& t, WordCheck& words, Problems& p) {
    const std::string_view file = TableManager::kSkillListFile;
    // No return here: with an empty skill table the loop over the levels still runs and reports
    // each of their skills as unknown.
    if (t.SkillList.empty()) {
        p.Add(file, "no skills");
    }
    for (const auto& [type, info] : t.SkillList) {
        const int no = static_cast<int>(type);
        const std::string who = "skill " + std::to_string(no);
        if (no < 1 || no > kSkillTypeCount) {
            p.Add(file, who, " is not a skill number (1 to ", kSkillTypeCount, ")");
        }
        // A weight of 0 passes; only negative ones are reported.
        if (info.Prob < 0) {
            p.Add(file, who, ": weight below 0");
        }
        words.Need(info.Name, file, who + " Name");
        words.Need(info.SelectDesc, file, who + " SelectDesc");
        words.Need(info.Desc, file, who + " Desc");
        if (t.GetSkillAbilityInfo(no, 1) == nullptr) {
            p.Add(TableManager::kSkillAbilityListFile, who, " has no levels");
        }
    }
    for (const auto& [type, levels] : t.SkillAbilityList) {
        const int no = static_cast<int>(type);
        if (!t.SkillList.Contains(type)) {
            p.Add(TableManager::kSkillAbilityListFile, "skill ", no, " is not in the skill table");
        }
        CheckLevels(TableManager::kSkillAbilityListFile, "skill", no, levels, p);
    }
}

void CheckNickNames(const TableManager& t, Problems& p) {
    const std::string_view file = TableManager::kUserNameFile;
    if (t.UserNickNameList.empty()) {
        p.Add(file, "no nicknames");
    }
    // Names are shown lower-cased most of the time: compare them that way.
    std::set<std::string> seen;
    for (const std::string& name : t.UserNickNameList) {
        std::string folded = name;
        // Only ASCII letters are folded. The bytes of other UTF-8 characters lie outside A to Z
        // and stay as they are, so Korean names are compared byte for byte.
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        // insert gives false when the folded name is already there. Each further copy gets its own
        // line in its own spelling: "Ann", "ann", "ANN" give two lines, for "ann" and "ANN".
        if (!seen.insert(folded).second) {
            p.Add(file, "nickname \"", name, "\" appears twice");
        }
    }
}

void CheckStages(const TableManager& t, WordCheck&, Problems& p) {
    const std::string_view file = TableManager::kStageListFile;
    if (t.StageList.empty()) {
        p.Add(file, "no stages");
        return;
    }
    int expected = 1;
    for (const auto& [stageNo, steps] : t.StageList) {
        const std::string who = "stage " + std::to_string(stageNo);
        if (stageNo != expected) {
            p.Add(file, who, ": stage numbers must run 1, 2, 3, ... (", expected, " expected)");
        }
        ++expected;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const TableStageInfo& step = steps[i];
            // A step's number is its place in the stage's list, counted from 1, and the line-ups
            // are looked up under that same number.
            const int stepNo = static_cast<int>(i) + 1;
            const std::string where = who + " step " + std::to_string(stepNo);
            if (step.EnemyCount < 1 || step.EnemyCount > step.TotalEnemyCount) {
                p.Add(file, where, ": EnemyCount must be from 1 to TotalEnemyCount");
            }
            // The first step sets the value for the whole stage; front() is valid because the loop
            // body runs only when there are steps.
            if (step.IsOpen != steps.front().IsOpen) {
                p.Add(file, where, ": IsOpen differs from the stage's first step");
            }
            const auto* lineUps = t.EnemyAllocList.Find(stageNo);
            // An EnemyCount of 1 needs no line-up. The null test must come before Contains, since
            // a stage without any line-up has no entry to ask.
            if (step.EnemyCount > 1 && (lineUps == nullptr || !lineUps->Contains(stepNo))) {
                p.Add(TableManager::kEnemyLvFile, where, " has opponents but no line-up");
            }
        }
    }
}

void CheckLineUps(const TableManager& t, Problems& p) {
    const std::string_view file = TableManager::kEnemyLvFile;
    // Opponents are any fighter, so their level must exist for every one.
    int collectionLevels = 0;
    // The flag lets the first fighter set the value; a minimum taken from the starting 0 would
    // stay 0. Fighters with 20, 15 and 18 levels give 15, so a line-up asking for level 16 is
    // reported. The count serves as the highest level because levels run from 1 without gaps.
    // Fighters with no rows at all do not lower it; CheckCharacters reports those.
    bool first = true;
    for (const auto& [no, levels] : t.CharacterAbilityList) {
        const int count = static_cast<int>(levels.size());
        collectionLevels = first ? count : std::min(collectionLevels, count);
        first = false;
    }
    int playLevels = 0;
    first = true;
    for (const auto& [no, levels] : t.CharacterAbilityPlayList) {
        const int count = static_cast<int>(levels.size());
        playLevels = first ? count : std::min(playLevels, count);
        first = false;
    }
    // If a level table is empty its limit stays 0, and each line-up is then reported for that
    // level.
    for (const auto& [stageNo, steps] : t.EnemyAllocList) {
        for (const auto& [stepNo, lineUps] : steps) {
            const std::string where =
                "stage " + std::to_string(stageNo) + " step " + std::to_string(stepNo);
            if (t.GetStageInfo(stageNo, stepNo) == nullptr) {
                p.Add(file, where, " is not in the stage table");
            }
            for (const TableCharacterEnemyInfo& lineUp : lineUps) {
                if (lineUp.CharacterLv < 1 || lineUp.CharacterLv > collectionLevels) {
                    p.Add(file, where, ": fighter level ", lineUp.CharacterLv,
                          " is not a collection level of every fighter");
                }
                if (lineUp.PlayLv < 1 || lineUp.PlayLv > playLevels) {
                    p.Add(file, where, ": in-match level ", lineUp.PlayLv,
                          " is not an in-match level of every fighter");
                }
                if (lineUp.AIIndex < 1) {
                    p.Add(file, where, ": AIIndex must be 1 or more");
                }
                for (int i = 0; i < kEnemySkillSlots; ++i) {
                    const int skill = lineUp.Skill[static_cast<std::size_t>(i)];
                    const int lv = lineUp.SkillLv[static_cast<std::size_t>(i)];
                    // Skill 0 marks an unused slot, whose level is ignored.
                    if (skill == 0) {
                        continue;
                    }
                    if (t.GetSkillInfo(skill) == nullptr) {
                        p.Add(file, where, ": skill ", skill, " is not in the skill table");
                    } else if (t.GetSkillAbilityInfo(skill, lv) == nullptr) {
                        p.Add(file, where, ": skill ", skill, " has no level ", lv);
                    }
                }
            }
        }
    }
}

// Checks the chest steps with the reward lists they name, then the rows of all reward lists,
// including lists that no step uses.
void CheckChests(const TableManager& t, Problems& p) {
    const std::string_view file = TableManager::kChestListFile;
    if (t.ChestList.empty()) {
        p.Add(file, "no chests");
    }
    int expected = 1;
    for (const auto& [step, chest] : t.ChestList) {
        const std::string who = "chest step " + std::to_string(step);
        if (step != expected) {
            p.Add(file, who, ": steps must run 1, 2, 3, ... (", expected, " expected)");
        }
        ++expected;
        // Rewards are keyed by chest number, not by step, so two steps may share one list.
        const auto* rewards = t.ChestRewardList.Find(chest.chestNo);
        if (rewards == nullptr) {
            p.Add(file, who, ": chest ", chest.chestNo, " has no reward list");
        } else {
            // A player with a single fighter must still be dealt every card
            // the chest shows, or the picks could never be completed.
            const auto drawable = std::count_if(
                rewards->begin(), rewards->end(), [](const TableChestRewardInfo& reward) {
                    return reward.prob > 0 && (reward.itemType == RewardItemType::character ||
                                               reward.itemType == RewardItemType::gold);
                });
            // Counts rows, not amounts: a chest with SelectCount 4 needs four character or gold
            // rows with a weight above 0, and three such rows are reported however large their
            // amounts.
            if (drawable < chest.selectCount) {
                p.Add(file, who, ": chest ", chest.chestNo, " has ", static_cast<int>(drawable),
                      " rewards to draw for one fighter, fewer than SelectCount ",
                      chest.selectCount);
            }
        }
        if (chest.needKey < 1) {
            p.Add(file, who, ": NeedKey must be 1 or more");
        }
        if (chest.waitTime < 0) {
            p.Add(file, who, ": WaitTime below 0");
        }
        // The upper bound also catches a SelectCount below 1, since no PickCount can then satisfy
        // both ends.
        if (chest.pickCount < 1 || chest.pickCount > chest.selectCount) {
            p.Add(file, who, ": PickCount must be from 1 to SelectCount");
        }
    }
    for (const auto& [chestNo, rewards] : t.ChestRewardList) {
        for (const TableChestRewardInfo& reward : rewards) {
            // The line names only the chest, so two rows with the same fault in one chest give two
            // equal lines.
            const std::string who = "chest " + std::to_string(chestNo);
            if (reward.itemType != RewardItemType::character &&
                reward.itemType != RewardItemType::gold) {
                p.Add(TableManager::kChestRewardListFile, who, ": item type ",
                      static_cast<int>(reward.itemType), " is never drawn (only 1 and 12 are)");
            }
            if (reward.prob < 0 || reward.amount < 1) {
                p.Add(TableManager::kChestRewardListFile, who,
                      ": weights must not be below 0 and amounts must be 1 or more");
            }
        }
    }
}

// Checks the two shop tables separately, because their rows differ in type and columns; each
// problem is filed under its own table.
void CheckShops(const TableManager& t, WordCheck& words, Problems& p) {
    const std::string_view shopFile = TableManager::kShopProductListFile;
    for (const auto& [no, product] : t.ShopProductList) {
        const std::string who = "product " + std::to_string(no);
        if (!IsRewardType(product.ItemType)) {
            p.Add(shopFile, who, ": item type ", product.ItemType, " is not a reward type");
        }
        if (product.Amount < 1 || product.BonusAmount < 0) {
            p.Add(shopFile, who, ": Amount must be 1 or more and BonusAmount not below 0");
        }
        words.Need(product.Name, shopFile, who + " Name");
        words.Need(product.Desc, shopFile, who + " Desc");
    }
    const std::string_view cardFile = TableManager::kCardShopProductListFile;
    for (const auto& [no, product] : t.ChestShopProductList) {
        const std::string who = "product " + std::to_string(no);
        // Item is looked up as a fighter number only for character rewards; for other item types
        // it is not examined.
        if (product.ItemType == RewardItemType::character &&
            !t.CharacterList.Contains(product.Item)) {
            p.Add(cardFile, who, ": fighter ", product.Item, " is not in the fighter table");
        }
        if (!IsPriceType(static_cast<int>(product.PriceType1)) ||
            !IsPriceType(static_cast<int>(product.PriceType2))) {
            p.Add(cardFile, who, ": a price type is not a price type");
        }
        if (product.Amount1 < 1) {
            p.Add(cardFile, who, ": Amount1 must be 1 or more");
        }
        words.Need(product.Name, cardFile, who + " Name");
        words.Need(product.Desc, cardFile, who + " Desc");
    }
}

// Looks first for the words that the code asks for by id, then for missing texts in the words that
// are there.
void CheckLanguage(const TableManager& t, WordCheck& words, Problems& p) {
    const std::string_view file = TableManager::kLanguageFile;
    for (const int id : WordID::kAll) {
        words.Need(id, file, "the code");
    }
    for (const auto& [id, word] : t.LanguageList) {
        // Only Korean and English must have text; a gap in another language is not reported. The
        // enum's value is the index into Data.
        for (const LanguageType type : {LanguageType::KOR, LanguageType::ENG}) {
            if (word.Data[static_cast<std::size_t>(type)].Text.empty()) {
                p.Add(file, "word ", id, " has no ",
                      type == LanguageType::KOR ? "Korean" : "English", " text");
            }
        }
    }
}

}  // namespace

// Needs only the decoded text and whether the file had its mark, so it works without loading the
// tables.
std::vector<std::string> CheckTableText(std::string_view file, std::string_view text, bool marked) {
    std::vector<std::string> found;
    Problems problems(found);
    if (!marked) {
        // Not an end to the check: the text has been decoded either way, so layout and columns are
        // still examined.
        problems.Add(file, "no UTF-8 byte-order mark (it is read as Korean CP949, EUC-KR)");
    }
    CheckLayout(file, text, problems);
    const std::vector<TableContract> contracts = Contracts();
    const auto contract = std::find_if(contracts.begin(), contracts.end(),
                                       [file](const TableContract& c) { return c.file == file; });
    // A file without a contract keeps its encoding and layout findings but has no columns to look
    // for.
    if (contract == contracts.end()) {
        return found;
    }
    const std::vector<std::string> headers = CSVReader::ParseHeaders(text);
    for (const std::string_view column : contract->columns) {
        // Names must match exactly, including case. A repeated header matters because CSVRow::Set
        // keeps one cell per header, and the later value replaces the earlier one.
        const auto count = std::count(headers.begin(), headers.end(), column);
        if (count == 0) {
            problems.Add(file, "column \"", column, "\" missing");
        } else if (count > 1) {
            problems.Add(file, "column \"", column, "\" repeated");
        }
    }
    return found;
}

// Only reads the tables, which must be loaded beforehand. `problems` is made before `words`, which
// keeps a reference to it, and the order of the calls is the order of the lines.
std::vector<std::string> CheckTables(const TableManager& tables) {
    std::vector<std::string> found;
    Problems problems(found);
    WordCheck words(tables, problems);
    CheckCharacters(tables, words, problems);
    CheckCharacterLevels(tables, problems);
    CheckSkills(tables, words, problems);
    CheckExpTable(TableManager::kLvExpFile, tables.LvExpList, problems);
    CheckExpTable(TableManager::kPlayLvExpFile, tables.PlayLvExpList, problems);
    CheckNickNames(tables, problems);
    CheckStages(tables, words, problems);
    CheckLineUps(tables, problems);
    CheckChests(tables, problems);
    CheckShops(tables, words, problems);
    CheckLanguage(tables, words, problems);
    return found;
}

// Returns file problems first, then those met while loading, then those found in the loaded rows;
// an empty list means that nothing was reported.
std::vector<std::string> CheckGameData(const std::filesystem::path& dataFolder) {
    std::vector<std::string> found;
    CheckFiles(dataFolder, found);

    // Must be a copy: GetDataFolder returns a reference, and after SetDataFolder it could show the
    // new folder instead of the one to restore.
    const std::filesystem::path previousFolder = CSVReader::GetDataFolder();
    // The reader's folder is shared by the whole program, so nothing else should read tables until
    // it is put back.
    CSVReader::SetDataFolder(dataFolder);
    TableManager tables;
    tables.SetProblemSink([&found](const std::string& problem) { found.push_back(problem); });
    bool finished = false;
    tables.LoadGameTable([&finished] { finished = true; });
    CSVReader::SetDataFolder(previousFolder);
    // The flag is read right after LoadGameTable returns, so a callback that came later would
    // count as not finished.
    if (!finished) {
        found.emplace_back("the tables did not finish loading");
    }
    // Runs even after an unfinished load; tables left empty then add lines such as "no fighters"
    // or "no rows".
    for (std::string& problem : CheckTables(tables)) {
        found.push_back(std::move(problem));
    }
    return found;
}

}  // namespace gemfall
