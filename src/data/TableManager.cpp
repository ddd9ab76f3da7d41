/*
 * Reads the game's CSV tables into keyed lists in memory and answers lookups, random draws and
 * texts from them. LoadGameTable empties the lists and runs one step per table: the rows are read,
 * handed to that table's File method and counted off by CompleteStep, which calls the finish
 * handler after the last one. The File methods walk rows through ForEachRow and either keep the
 * first record of a key or group records under a key in file order. In the grouped lists for
 * levels and stage steps, a row's position is its level or step, so the order of rows in the files
 * matters. Lookups mostly return pointers into these lists, which the next load invalidates.
 */
#include "data/TableManager.h"

#include <algorithm>
#include <cstdio>

#include "data/CSVReader.h"
#include "data/TableRowReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace gemfall {

namespace {

// Walks the rows of one table with a row reader; `file` labels the problems.
template <class RowFn>
void ForEachRow(const CSVRows* rows, std::string_view file,
                const std::function<void(const std::string&)>& report, RowFn&& fileRow) {
    // A table that could not be read arrives as null and files nothing, so the File methods need
    // no null check of their own.
    if (rows == nullptr) {
        return;
    }
    // One reader serves the whole table and is moved on by BeginRow, so a row callback must copy
    // out what it needs and not keep the reader.
    TableRowReader reader(file, report);
    for (std::size_t i = 0; i < rows->size(); ++i) {
        reader.BeginRow((*rows)[i], static_cast<int>(i));
        fileRow(reader);
    }
}

// The lv-th element (from 1) of a list, or null.
template <class T>
const T* AtLevel(const std::vector<T>* list, int lv) {
    // The level is the position in the list, not the Lv column of the record. With three rows, lv
    // 1 gives index 0, lv 3 gives index 2, and lv 0 or 4 gives null. A null list, from a key that
    // was not found, passes straight through, so callers can hand over the result of Find
    // unchecked.
    if (list == nullptr || lv <= 0 || lv > static_cast<int>(list->size())) {
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(lv - 1)];
}

}  // namespace

void TableManager::LogProblem(const std::string& problem) {
    Log::Warning(problem);
}

void TableManager::SetProblemSink(std::function<void(const std::string&)> sink) {
    // The sink is kept apart from reportProblem because its presence also decides whether repeated
    // keys are told. Passing an empty function goes back to logging.
    problemSink = std::move(sink);
    reportProblem = problemSink ? problemSink : LogProblem;
}

void TableManager::ReportRepeat(std::string_view file, int line, std::string_view what) const {
    if (problemSink) {
        std::string problem(file);
        problem.append(".csv line ").append(std::to_string(line)).append(": ").append(what);
        problemSink(problem);
    }
}

// Pointers handed out by earlier lookups end here. The callbacks and the problem sink stay
// connected across loads. A new table list must be cleared here too: otherwise a second load would
// append to its grouped rows, or keep the old record of a first-wins key.
void TableManager::Clear() {
    CharacterList.clear();
    CharacterAbilityList.clear();
    CharacterAbilityPlayList.clear();
    SkillList.clear();
    SkillAbilityList.clear();
    EnemyAllocList.clear();
    ChestList.clear();
    ChestRewardList.clear();
    ShopProductList.clear();
    ChestShopProductList.clear();
    StageList.clear();
    LvExpList.clear();
    PlayLvExpList.clear();
    UserNickNameList.clear();
    LanguageList.clear();
    getListTemp.clear();
    unreadTables.clear();
}

void TableManager::LoadGameTable(std::function<void()> finish) {
    // A second load starts from empty tables rather than filing every row twice.
    Clear();
    LoadFinish = std::move(finish);

    struct Step {
        std::string_view file;
        void (TableManager::*fileRows)(const CSVRows*);
    };
    // The array is sized by kTableCount, so a new table needs both a row here and a higher count.
    // A count larger than the rows would leave a null member pointer for the handler to call.
    static constexpr Step kSteps[kTableCount] = {
        {kCharacterListFile, &TableManager::FileCharacterList},
        {kCharacterAbilityFile, &TableManager::FileCharacterAbility},
        {kCharacterAbilityPlayFile, &TableManager::FileCharacterAbilityPlay},
        {kSkillListFile, &TableManager::FileSkillList},
        {kSkillAbilityListFile, &TableManager::FileSkillAbilityList},
        {kLvExpFile, &TableManager::FileLvExp},
        {kUserNameFile, &TableManager::FileUserName},
        {kEnemyLvFile, &TableManager::FileEnemyLv},
        {kChestListFile, &TableManager::FileChestList},
        {kChestRewardListFile, &TableManager::FileChestRewardList},
        {kShopProductListFile, &TableManager::FileShopProductList},
        {kCardShopProductListFile, &TableManager::FileCardShopProductList},
        {kStageListFile, &TableManager::FileStageList},
        {kPlayLvExpFile, &TableManager::FilePlayLvExp},
        {kLanguageFile, &TableManager::FileLanguage},
    };
    loadList.clear();
    for (const Step& step : kSteps) {
        // The step is captured by value and the manager by pointer, so the manager must outlive
        // any read that completes after this method has returned.
        loadList.emplace_back([this, step] {
            const auto handler = [this, step](const CSVRows* rows) {
                // Null (not readable) and empty (no rows) are both noted by name, but the step
                // still goes on to file and complete.
                if (rows == nullptr || rows->empty()) {
                    unreadTables.emplace_back(step.file);
                }
                (this->*step.fileRows)(rows);
                // Counted off for unread tables as well; otherwise the count would never reach
                // zero and the finish handler would not be called.
                CompleteStep();
            };
            // Without an engine (tools, the data check) there is no reader
            // component; the file is read the same way.
            CSVReader* reader = Engine::HasCurrent() ? CSVReader::instance() : nullptr;
            if (reader != nullptr) {
                reader->ReadNew(step.file, handler);
            } else {
                // The rows live only in this block. The handler may use the pointer during the
                // call, which is enough because the File methods copy the values out.
                const std::optional<CSVRows> rows = CSVReader::ReadFile(step.file);
                handler(rows ? &*rows : nullptr);
            }
        });
    }
    // Set before any step runs, because a step that reads at once calls CompleteStep before the
    // loop below is over.
    loadCount = static_cast<int>(loadList.size());
    // The steps are copied out: a finish handler may start another load.
    const std::vector<std::function<void()>> steps = loadList;
    for (const auto& step : steps) {
        step();
    }
}

// Reads the file directly, outside the step count, so it calls no finish handler and adds nothing
// to unreadTables.
void TableManager::LoadLanguageTable() {
    // FileLanguage keeps the first record of an ID, so without this a second call would keep the
    // old texts and treat the words as repeats.
    LanguageList.clear();
    const std::optional<CSVRows> rows = CSVReader::ReadFile(kLanguageFile);
    FileLanguage(rows ? &*rows : nullptr);
}

void TableManager::CompleteStep() {
    --loadCount;
    if (loadCount == 0 && LoadFinish) {
        // The handler is moved to a local and the member emptied before the call. If the handler
        // starts another load, that load can store its own LoadFinish without destroying the
        // function that is running or having its handler wiped afterwards.
        const std::function<void()> finish = std::move(LoadFinish);
        LoadFinish = {};
        finish();
    }
}

void TableManager::FileCharacterList(const CSVRows* rows) {
    ForEachRow(rows, kCharacterListFile, reportProblem, [this](TableRowReader& r) {
        TableCharacterInfo info;
        info.No = r.Int("No");
        info.Name = r.Text("Name");
        info.WeaponNo = r.Int("WeaponNo");
        info.UnlockLv = r.Int("UnlockLv");
        info.UI = r.Text("UI");
        info.Sound = r.Text("Sound");
        info.Desc = r.Text("Desc");
        info.PriceType = static_cast<ItemPriceType>(r.Int("PriceType"));
        info.Price = r.Int("Price");
        info.PriceDesc = r.Int("PriceDesc");
        info.AimUI = r.Text("AimUI");
        info.AimUIScale = r.Float("AimUIScale");
        info.isDefault = r.Int("IsDefault");
        // The order of the two tests matters: a row that failed to read never reaches TryAdd, so
        // it does not claim the number and a later good row can still take it. The other
        // first-wins tables use the same form.
        if (r.ok() && !CharacterList.TryAdd(info.No, std::move(info))) {
            ReportRepeat(kCharacterListFile, r.line(), "fighter number repeated");
        }
    });
}

void TableManager::FileCharacterAbility(const CSVRows* rows) {
    ForEachRow(rows, kCharacterAbilityFile, reportProblem, [this](TableRowReader& r) {
        TableCharacterAbilityInfo info;
        info.No = r.Int("No");
        info.Lv = r.Int("Lv");
        info.PriceType = static_cast<ItemPriceType>(r.Int("PriceType"));
        info.Price = r.Int("Price");
        info.upgradeNeedAmount = r.Int("UpgradeNeedAmount");
        info.PlayRespawnTime = r.Int("PlayRespawnTime");
        info.hp = r.Float("HP");
        info.damage = r.Float("Damage");
        info.moveSpeed = r.Float("MoveSpeed");
        info.dieHPBonus = r.Float("DieHPBonus");
        info.dieDamageBonus = r.Float("DieDamageBonus");
        if (r.ok()) {
            // Rows are appended in file order and GetCharacterAbilityInfo finds them by position,
            // so a fighter's rows must stand in level order from 1 without gaps. The Lv column is
            // stored but not used for placing.
            CharacterAbilityList.GetOrAdd(info.No).push_back(std::move(info));
        }
    });
}

void TableManager::FileCharacterAbilityPlay(const CSVRows* rows) {
    ForEachRow(rows, kCharacterAbilityPlayFile, reportProblem, [this](TableRowReader& r) {
        TableCharacterAbilityPlayInfo info;
        info.No = r.Int("No");
        info.Lv = r.Int("Lv");
        info.hp = r.Float("HP");
        info.damage = r.Float("Damage");
        info.moveSpeed = r.Float("MoveSpeed");
        if (!r.ok()) {
            return;
        }
        std::vector<TableCharacterAbilityPlayInfo>& levels =
            CharacterAbilityPlayList.GetOrAdd(info.No);
        // The gains are differences from the fighter's row before it in the file: with hp 100 on
        // the first row and 120 on the second, the second gets addHp 20. The first row has nothing
        // to compare with and keeps the record's initial gains.
        if (!levels.empty()) {
            const TableCharacterAbilityPlayInfo& previous = levels.back();
            info.addHp = info.hp - previous.hp;
            info.addDamage = info.damage - previous.damage;
            info.addMoveSpeed = info.moveSpeed - previous.moveSpeed;
        }
        // Must come after the subtraction, since appending can move the list's storage and leave
        // the reference to the previous row dangling.
        levels.push_back(info);
    });
}

void TableManager::FileSkillList(const CSVRows* rows) {
    ForEachRow(rows, kSkillListFile, reportProblem, [this](TableRowReader& r) {
        TableSkillInfo info;
        info.skillNo = static_cast<SkillType>(r.Int("No"));
        info.Icon = r.Text("Icon");
        info.Name = r.Int("Name");
        info.SelectDesc = r.Int("SelectDesc");
        info.Desc = r.Int("Desc");
        info.Prob = r.Int("Prob");
        if (r.ok() && !SkillList.TryAdd(info.skillNo, std::move(info))) {
            ReportRepeat(kSkillListFile, r.line(), "skill number repeated");
        }
    });
    // Called even when the table was null or empty, so the listener also learns of an emptied
    // list. The load order puts the skill ability table after this one, so a listener should rely
    // on SkillList alone.
    if (SkillListLoaded) {
        SkillListLoaded();
    }
}

void TableManager::FileSkillAbilityList(const CSVRows* rows) {
    ForEachRow(rows, kSkillAbilityListFile, reportProblem, [this](TableRowReader& r) {
        TableSkillAbilityInfo info;
        info.skillNo = static_cast<SkillType>(r.Int("No"));
        info.Lv = r.Int("Lv");
        info.AbilityValue01 = r.Float("AbilityValue01");
        info.AbilityValue02 = r.Float("AbilityValue02");
        if (r.ok()) {
            // As with the fighters, GetSkillAbilityInfo takes the position in this list as the
            // level, so the file order of a skill's rows counts.
            SkillAbilityList.GetOrAdd(info.skillNo).push_back(info);
        }
    });
}

void TableManager::FileLvExp(const CSVRows* rows) {
    ForEachRow(rows, kLvExpFile, reportProblem, [this](TableRowReader& r) {
        const int lv = r.Int("Lv");
        const int exp = r.Int("Exp");
        // Unlike the fighter, skill, chest, product and word tables, a repeat here is logged as an
        // error even when no sink is set. The in-match level table does the same.
        if (r.ok() && !LvExpList.TryAdd(lv, exp)) {
            // The first row of a grade stays; a repeat is a fault of the data.
            if (problemSink) {
                r.Report("Lv", "grade " + std::to_string(lv) + " repeated");
            } else {
                Log::Error(kLvExpFile, ".csv line ", r.line(), ": grade ", lv, " repeated");
            }
        }
    });
}

void TableManager::FileUserName(const CSVRows* rows) {
    ForEachRow(rows, kUserNameFile, reportProblem, [this](TableRowReader& r) {
        std::string name = r.Text("NickName");
        if (!r.ok()) {
            return;
        }
        // An empty name is reported and left out so that GetNickName cannot draw a blank. Repeated
        // names are kept, and each copy raises the chance of that name.
        if (name.empty()) {
            r.Report("NickName", "empty name");
            return;
        }
        UserNickNameList.push_back(std::move(name));
    });
}

void TableManager::FileEnemyLv(const CSVRows* rows) {
    ForEachRow(rows, kEnemyLvFile, reportProblem, [this](TableRowReader& r) {
        // The two column lists run in parallel, so slot i takes its skill from one and that
        // skill's level from the other. Raising kEnemySkillSlots without adding names would leave
        // empty column names at the end.
        static constexpr std::string_view kSkillColumns[kEnemySkillSlots] = {
            "Skill01", "Skill02", "Skill03", "Skill04", "Skill05", "Skill06"};
        static constexpr std::string_view kSkillLvColumns[kEnemySkillSlots] = {
            "Skill01Lv", "Skill02Lv", "Skill03Lv", "Skill04Lv", "Skill05Lv", "Skill06Lv"};
        TableCharacterEnemyInfo info;
        info.StageNo = r.Int("StageNo");
        info.Step = r.Int("Step");
        info.CharacterLv = r.Int("CharacterLv");
        info.PlayLv = r.Int("PlayLv");
        info.AIIndex = r.Int("AIIndex");
        for (int i = 0; i < kEnemySkillSlots; ++i) {
            info.Skill[static_cast<std::size_t>(i)] = r.Int(kSkillColumns[i]);
            info.SkillLv[static_cast<std::size_t>(i)] = r.Int(kSkillLvColumns[i]);
        }
        if (r.ok()) {
            // Rows that share a stage and a step are not repeats but alternatives, from which
            // GetEnemyAllocInfo draws.
            EnemyAllocList.GetOrAdd(info.StageNo).GetOrAdd(info.Step).push_back(info);
        }
    });
}

void TableManager::FileChestList(const CSVRows* rows) {
    ForEachRow(rows, kChestListFile, reportProblem, [this](TableRowReader& r) {
        TableChestInfo info;
        info.chestStep = r.Int("ChestStep");
        info.chestNo = r.Int("ChestNo");
        info.needKey = r.Int("NeedKey");
        info.waitTime = r.Int("WaitTime");
        // A chest has to offer at least one reward, while PickCount may be 0; both have
        // kMostChestRewards, 32, as their upper bound.
        info.selectCount = r.Int("SelectCount", 1, kMostChestRewards);
        info.pickCount = r.Int("PickCount", 0, kMostChestRewards);
        info.adsPickCount = r.Int("AdsPickCount");
        info.goods = r.Text("Goods");
        // The key is the chest step, not the chest number, so several steps can name the same
        // chestNo and share one reward list.
        if (r.ok() && !ChestList.TryAdd(info.chestStep, std::move(info))) {
            ReportRepeat(kChestListFile, r.line(), "chest step repeated");
        }
    });
}

void TableManager::FileChestRewardList(const CSVRows* rows) {
    ForEachRow(rows, kChestRewardListFile, reportProblem, [this](TableRowReader& r) {
        TableChestRewardInfo info;
        info.chestNo = r.Int("ChestNo");
        info.itemType = static_cast<RewardItemType>(r.Int("ItemType"));
        info.item = r.Int("Item");
        info.amount = r.Int("Amount");
        info.prob = r.Int("Prob");
        info.goods = r.Text("Goods");
        if (r.ok()) {
            // Rewards are grouped by chest number, the key OpenChest looks up. Rows of every item
            // type are filed, but OpenChest deals only characters and gold.
            ChestRewardList.GetOrAdd(info.chestNo).push_back(std::move(info));
        }
    });
}

void TableManager::FileShopProductList(const CSVRows* rows) {
    ForEachRow(rows, kShopProductListFile, reportProblem, [this](TableRowReader& r) {
        TableShopInfo info;
        info.ProductNo = r.Int("ProductNo");
        info.ProductCategory = r.Int("ProductCategory");
        info.Price = r.Float("Price");
        info.ItemType = r.Int("ItemType");
        info.Amount = r.Int("Amount");
        info.BonusAmount = r.Int("BonusAmount");
        info.Goods = r.Text("Goods");
        info.Name = r.Int("Name");
        info.Desc = r.Int("Desc");
        if (r.ok() && !ShopProductList.TryAdd(info.ProductNo, std::move(info))) {
            ReportRepeat(kShopProductListFile, r.line(), "product number repeated");
        }
    });
}

void TableManager::FileCardShopProductList(const CSVRows* rows) {
    ForEachRow(rows, kCardShopProductListFile, reportProblem, [this](TableRowReader& r) {
        TableChestShopInfo info;
        info.ProductNo = r.Int("ProductNo");
        info.Category = r.Int("Category");
        info.ItemType = static_cast<RewardItemType>(r.Int("ItemType"));
        info.Item = r.Int("Item");
        info.PriceType1 = static_cast<ItemPriceType>(r.Int("PriceType1"));
        info.Price1 = r.Int("Price1");
        info.Amount1 = r.Int("Amount1");
        info.PriceType2 = static_cast<ItemPriceType>(r.Int("PriceType2"));
        info.Price2 = r.Int("Price2");
        info.Amount2 = r.Int("Amount2");
        info.Goods = r.Text("Goods");
        info.Name = r.Int("Name");
        info.Desc = r.Int("Desc");
        if (r.ok() && !ChestShopProductList.TryAdd(info.ProductNo, std::move(info))) {
            ReportRepeat(kCardShopProductListFile, r.line(), "product number repeated");
        }
    });
}

void TableManager::FileStageList(const CSVRows* rows) {
    ForEachRow(rows, kStageListFile, reportProblem, [this](TableRowReader& r) {
        TableStageInfo info;
        info.StageNo = r.Int("StageNo");
        info.Name = r.Text("Name");
        info.IMG = r.Text("IMG");
        info.MapIndex = r.Int("MapIndex", 1, kMostArenas);
        info.EnemyCount = r.Int("EnemyCount", 1, kMostFightersAtOnce);
        info.TotalEnemyCount = r.Int("TotalEnemyCount", 1, kMostFightersInAStep);
        info.IsOpen = r.Int("IsOpen");
        if (r.ok()) {
            // A stage's rows become its steps in file order: the first is step 1 for GetStageInfo,
            // and their number is what GetStageStepCount returns.
            StageList.GetOrAdd(info.StageNo).push_back(std::move(info));
        }
    });
}

void TableManager::FilePlayLvExp(const CSVRows* rows) {
    ForEachRow(rows, kPlayLvExpFile, reportProblem, [this](TableRowReader& r) {
        const int lv = r.Int("Lv");
        const int exp = r.Int("Exp");
        // The order of filing matters here beyond the keys, because GetPlayLevel walks this list
        // from its first row.
        if (r.ok() && !PlayLvExpList.TryAdd(lv, exp)) {
            if (problemSink) {
                r.Report("Lv", "level " + std::to_string(lv) + " repeated");
            } else {
                Log::Error(kPlayLvExpFile, ".csv line ", r.line(), ": level ", lv, " repeated");
            }
        }
    });
}

void TableManager::FileLanguage(const CSVRows* rows) {
    ForEachRow(rows, kLanguageFile, reportProblem, [this](TableRowReader& r) {
        LanguageData word;
        word.ID = r.Int("ID");
        // Only the ID decides whether a word is filed. The language columns are read afterwards
        // with fallbacks and not checked again, so a word with untranslated columns is still kept.
        if (!r.ok()) {
            return;
        }
        std::string fontColumn;
        for (int i = 0; i < kLanguageColumnCount; ++i) {
            const std::string_view column = kLanguageColumns[i];
            LanguageInfo& info = word.Data[static_cast<std::size_t>(i)];
            info.Text = r.TextOr(column);
            // The font size column is named after the language column, for example "KOR_Font"; 0
            // stands for no size given.
            fontColumn.assign(column).append("_Font");
            info.FontSize = r.IntOr(fontColumn, 0);
        }
        if (!LanguageList.TryAdd(word.ID, std::move(word))) {
            ReportRepeat(kLanguageFile, r.line(), "word ID repeated");
        }
    });
}

const TableCharacterInfo* TableManager::GetCharacterInfo(int characterNo) const {
    return CharacterList.Find(characterNo);
}

const TableCharacterAbilityInfo* TableManager::GetCharacterAbilityInfo(int characterNo,
                                                                       int lv) const {
    return AtLevel(CharacterAbilityList.Find(characterNo), lv);
}

const TableCharacterAbilityPlayInfo* TableManager::GetCharacterAbilityPlayInfo(int characterNo,
                                                                               int lv) const {
    return AtLevel(CharacterAbilityPlayList.Find(characterNo), lv);
}

const TableSkillInfo* TableManager::GetSkillInfo(int skillNo) const {
    return SkillList.Find(static_cast<SkillType>(skillNo));
}

const TableSkillAbilityInfo* TableManager::GetSkillAbilityInfo(int skillNo, int lv) const {
    return AtLevel(SkillAbilityList.Find(static_cast<SkillType>(skillNo)), lv);
}

// Each call draws anew, so a caller that needs the same line-up twice has to keep the pointer.
const TableCharacterEnemyInfo* TableManager::GetEnemyAllocInfo(int stageNo, int step) const {
    const auto* steps = EnemyAllocList.Find(stageNo);
    const auto* candidates = steps != nullptr ? steps->Find(step) : nullptr;
    if (candidates == nullptr || candidates->empty()) {
        return nullptr;
    }
    // Relies on Range leaving out its upper end: three candidates give 0, 1 or 2. The empty check
    // above keeps the range from being empty.
    const int pick = Random::Range(0, static_cast<int>(candidates->size()));
    return &(*candidates)[static_cast<std::size_t>(pick)];
}

const std::vector<TableCharacterEnemyInfo>& TableManager::GetEnemyAllocInfo(int stageNo, int step,
                                                                            int count) {
    // Emptied before the checks, so a stage or step without candidates yields an empty list and
    // not the previous draw. A reference kept from an earlier call sees this change as well.
    getListTemp.clear();
    const auto* steps = EnemyAllocList.Find(stageNo);
    const auto* candidates = steps != nullptr ? steps->Find(step) : nullptr;
    if (candidates == nullptr || candidates->empty()) {
        return getListTemp;
    }
    for (int i = 0; i < count; ++i) {
        const int pick = Random::Range(0, static_cast<int>(candidates->size()));
        getListTemp.push_back((*candidates)[static_cast<std::size_t>(pick)]);
    }
    return getListTemp;
}

// The -1 for an unknown grade keeps it apart from a grade that needs 0 experience.
int TableManager::GetGradeExp(int grade) const {
    const int* exp = LvExpList.Find(grade);
    return exp != nullptr ? *exp : -1;
}

int TableManager::GetPlayNeedExp(int lv) const {
    const int* exp = PlayLvExpList.Find(lv);
    return exp != nullptr ? *exp : -1;
}

int TableManager::GetPlayLevel(int exp) const {
    for (const auto& [lv, need] : PlayLvExpList) {
        // Needs rows with rising experience. With levels 1, 2 and 3 at 0, 10 and 25, exp 12 stops
        // at level 3 and gives 2, while exp 10 already gives 2 because the comparison is strict.
        // With exp 25 no row needs more, and the row count 3 is the top level, which holds as long
        // as levels run from 1 without gaps.
        if (need > exp) {
            return lv - 1;
        }
    }
    return static_cast<int>(PlayLvExpList.size());
}

std::string TableManager::GetNickName() const {
    const auto generated = [] {
        char digits[16];
        // Pads to seven digits, so a draw of 731 gives "Player0000731".
        std::snprintf(digits, sizeof(digits), "%07d", Random::Range(100, 5000));
        return std::string("Player") + digits;
    };
    // The empty check sends all draws to generated names when no nicknames are loaded, and
    // protects the index draw below.
    if (Random::Range(0, 10) < 3 || UserNickNameList.empty()) {
        return generated();
    }
    const int pick = Random::Range(0, static_cast<int>(UserNickNameList.size()));
    // A copy, so lower-casing does not alter the table for later draws.
    std::string name = UserNickNameList[static_cast<std::size_t>(pick)];
    if (Random::Range(0, 10) < 7) {
        // Nicknames are Latin or Hangul: lower-casing the ASCII letters is the
        // whole change, and leaves the UTF-8 bytes of Hangul alone.
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    return name;
}

// The number is compared with the ChestStep column, under which the table is filed.
const TableChestInfo* TableManager::GetChestInfo(int no) const {
    return ChestList.Find(no);
}

std::vector<FindChestInfo> TableManager::OpenChest(int chestNo, int selectCount) const {
    // Without a connected GetOwnedCharacters the player counts as owning no fighters, so character
    // rewards drop out and only gold can be drawn.
    return OpenChest(chestNo, selectCount,
                     GetOwnedCharacters ? GetOwnedCharacters() : std::vector<int>{});
}

std::vector<FindChestInfo> TableManager::OpenChest(int chestNo, int selectCount,
                                                   const std::vector<int>& ownedCharacters) const {
    std::vector<FindChestInfo> candidates;
    int sum = 0;
    if (const auto* rewards = ChestRewardList.Find(chestNo)) {
        for (const TableChestRewardInfo& row : *rewards) {
            // A negative weight counts as 0, which keeps the running totals from falling; the
            // search below needs them in rising order.
            const int prob = std::max(row.prob, 0);
            if (row.itemType == RewardItemType::character) {
                // With no owned fighter there is nobody to give the card to, and the division
                // below would be by zero. The row's weight is left out of the sum, so the other
                // rewards share the whole chance.
                if (ownedCharacters.empty()) {
                    continue;
                }
                // Split evenly over the owned fighters; the remainder is lost.
                const int share = prob / static_cast<int>(ownedCharacters.size());
                for (const int characterNo : ownedCharacters) {
                    sum += share;
                    candidates.push_back({RewardItemType::character, characterNo, row.amount, share,
                                          sum, row.goods});
                }
            } else if (row.itemType == RewardItemType::gold) {
                sum += prob;
                candidates.push_back({row.itemType, row.item, row.amount, prob, sum, row.goods});
            }
        }
    }

    std::vector<FindChestInfo> picked;
    // Draws without replacement. Weights 50, 30 and 20 have totals 50, 80 and 100; a b of 60 takes
    // the second, the first total above it. The third then drops to 70, as does the sum, so the
    // next b lies in 0 to 69. A candidate of weight 0 never has the first total above b and is
    // never drawn.
    for (int draw = 0; draw < selectCount; ++draw) {
        const int b = sum > 0 ? Random::Range(0, sum) : 0;
        Log::Info("Find Prob ", b, "/", sum);
        const auto hit = std::find_if(candidates.begin(), candidates.end(),
                                      [b](const FindChestInfo& c) { return c.probSum > b; });
        // Reached when no weight is left, either from the start or after everything drawable was
        // taken. The result then holds fewer than selectCount rewards, so callers should go by its
        // size.
        if (hit == candidates.end()) {
            continue;
        }
        // Each candidate carries its own weight, so taking it out keeps the
        // running totals of the rest right.
        const int weight = hit->prob;
        for (auto later = hit + 1; later != candidates.end(); ++later) {
            later->probSum -= weight;
        }
        sum -= weight;
        picked.push_back(std::move(*hit));
        candidates.erase(hit);
    }

    std::vector<FindChestInfo> result;
    result.reserve(picked.size());
    // Heavier rewards tend to be drawn first, so the picks are dealt out again in uniformly random
    // order and their position says nothing about their weight.
    while (!picked.empty()) {
        const int at = Random::Range(0, static_cast<int>(picked.size()));
        result.push_back(std::move(picked[static_cast<std::size_t>(at)]));
        picked.erase(picked.begin() + at);
    }
    return result;
}

const TableStageInfo* TableManager::GetStageInfo(int stageNo, int step) const {
    return AtLevel(StageList.Find(stageNo), step);
}

int TableManager::GetStageStepCount(int stageNo) const {
    const auto* steps = StageList.Find(stageNo);
    return steps != nullptr ? static_cast<int>(steps->size()) : 0;
}

const LanguageInfo* TableManager::GetLanguageWord(int ID, int type) const {
    const LanguageData* word = LanguageList.Find(ID);
    // The column number is checked because it comes in as a plain int and indexes a fixed array.
    if (word == nullptr || type < 0 || type >= kLanguageColumnCount) {
        return nullptr;
    }
    return &word->Data[static_cast<std::size_t>(type)];
}

std::string_view TableManager::GetLanguageText(int ID, LanguageType type) const {
    const LanguageInfo* word = GetLanguageWord(ID, type);
    // The view points into the stored word, so it must not be kept across a reload of the language
    // table. A word that exists with an empty text gives an empty view, not "no data".
    return word != nullptr ? std::string_view(word->Text) : std::string_view("no data");
}

}  // namespace gemfall
