#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/CSVRow.h"
#include "data/OrderedMap.h"
#include "data/TableRecords.h"

namespace gemfall {

// Every number and name of the game that is not tuned in scenes, loaded once
// from the fifteen tables of the data folder and then only read. Lookups never
// fail: a key that is not there gives null, -1 or 0.
class TableManager : public Singleton<TableManager> {
public:
    // The tables as paths inside the data folder, in load order.
    static constexpr std::string_view kCharacterListFile = "Table/Table_CharacterList";
    static constexpr std::string_view kCharacterAbilityFile = "Table/Table_CharacterAbility";
    static constexpr std::string_view kCharacterAbilityPlayFile =
        "Table/Table_CharacterAbilityPlay";
    static constexpr std::string_view kSkillListFile = "Table/Table_SkillList";
    static constexpr std::string_view kSkillAbilityListFile = "Table/Table_SkillAbilityList";
    static constexpr std::string_view kLvExpFile = "Table/Table_LvExp";
    static constexpr std::string_view kUserNameFile = "Table/Table_UserName";
    static constexpr std::string_view kEnemyLvFile = "Table/Table_EnemyLv";
    static constexpr std::string_view kChestListFile = "Table/Table_ChestList";
    static constexpr std::string_view kChestRewardListFile = "Table/Table_ChestRewardList";
    static constexpr std::string_view kShopProductListFile = "Table/Table_ShopProductList";
    static constexpr std::string_view kCardShopProductListFile = "Table/Table_CardShopProductList";
    static constexpr std::string_view kStageListFile = "Table/Table_StageList";
    static constexpr std::string_view kPlayLvExpFile = "Table/Table_PlayLvExp";
    static constexpr std::string_view kLanguageFile = "Table/Table_Language";
    static constexpr int kTableCount = 15;
    // What a step may ask for: fighters on the arena at once, fighters over
    // the whole step, and arenas a stage may name.
    static constexpr int kMostFightersAtOnce = 64;
    static constexpr int kMostFightersInAStep = 1000;
    static constexpr int kMostArenas = 99;
    // Rewards a chest may deal at once.
    static constexpr int kMostChestRewards = 32;

    // The language columns in the order of LanguageData::Data.
    static constexpr std::string_view kLanguageColumns[kLanguageColumnCount] = {
        "KOR", "ENG", "FR", "ES", "DE", "ZH-chs", "RU", "JA", "AR-XA", "VI", "ZH-cht"};

    // Public so that tools and tests can hold tables of their own; the game
    // uses instance().
    TableManager() = default;

    OrderedMap<int, TableCharacterInfo> CharacterList;
    OrderedMap<int, std::vector<TableCharacterAbilityInfo>> CharacterAbilityList;
    OrderedMap<int, std::vector<TableCharacterAbilityPlayInfo>> CharacterAbilityPlayList;
    OrderedMap<SkillType, TableSkillInfo> SkillList;
    OrderedMap<SkillType, std::vector<TableSkillAbilityInfo>> SkillAbilityList;
    // Stage, then step, then the candidate line-ups in file order.
    OrderedMap<int, OrderedMap<int, std::vector<TableCharacterEnemyInfo>>> EnemyAllocList;
    OrderedMap<int, TableChestInfo> ChestList;
    OrderedMap<int, std::vector<TableChestRewardInfo>> ChestRewardList;
    OrderedMap<int, TableShopInfo> ShopProductList;
    OrderedMap<int, TableChestShopInfo> ChestShopProductList;
    OrderedMap<int, std::vector<TableStageInfo>> StageList;
    // Player grade to the total experience at which it is reached.
    OrderedMap<int, int> LvExpList;
    // In-match level to the experience at which it begins, in file order.
    OrderedMap<int, int> PlayLvExpList;
    std::vector<std::string> UserNickNameList;
    OrderedMap<int, LanguageData> LanguageList;

    // Loads all fifteen tables (a missing one counts as empty), then calls
    // `finish` once. Every table arrives before this returns on the desktop;
    // the count of steps left keeps it right when they arrive later.
    void LoadGameTable(std::function<void()> finish);
    // Loads the language table alone, for the screens that show before the
    // game tables load; LoadGameTable reads it again with the rest.
    void LoadLanguageTable();
    // The files of the last load that could not be read or hold no rows:
    // the game cannot be played on them.
    std::vector<std::string> unreadTables;

    const TableCharacterInfo* GetCharacterInfo(int characterNo) const;
    // The lv-th row (from 1) of the fighter, or null.
    const TableCharacterAbilityInfo* GetCharacterAbilityInfo(int characterNo, int lv) const;
    const TableCharacterAbilityPlayInfo* GetCharacterAbilityPlayInfo(int characterNo, int lv) const;
    const TableSkillInfo* GetSkillInfo(int skillNo) const;
    const TableSkillAbilityInfo* GetSkillAbilityInfo(int skillNo, int lv) const;

    // One line-up drawn uniformly from the step's candidates, or null.
    const TableCharacterEnemyInfo* GetEnemyAllocInfo(int stageNo, int step) const;
    // `count` line-ups drawn independently (repeats possible) into a scratch
    // list that the next call reuses; empty when the step has none.
    const std::vector<TableCharacterEnemyInfo>& GetEnemyAllocInfo(int stageNo, int step, int count);
    // Number of stages with line-ups.
    int GetEnemyAllocInfoCount() const { return static_cast<int>(EnemyAllocList.size()); }

    // -1 when the grade or level is not in the table.
    int GetGradeExp(int grade) const;
    int GetPlayNeedExp(int lv) const;
    // The in-match level reached with `exp`: the level before the first row
    // needing more, or the number of rows when none does.
    int GetPlayLevel(int exp) const;

    // A bot name: three times in ten "Player" and seven digits, else a name of
    // the nickname table, lower-cased seven times in ten.
    std::string GetNickName() const;

    const TableChestInfo* GetChestInfo(int no) const;
    // Draws `selectCount` different rewards of chest list `chestNo` for a
    // player who owns `ownedCharacters` (fighter cards are split evenly over
    // them), in random order.
    std::vector<FindChestInfo> OpenChest(int chestNo, int selectCount,
                                         const std::vector<int>& ownedCharacters) const;
    // The same for the player's own fighters, read through GetOwnedCharacters.
    std::vector<FindChestInfo> OpenChest(int chestNo, int selectCount) const;

    const TableStageInfo* GetStageInfo(int stageNo, int step) const;
    int GetStageStepCount(int stageNo) const;

    // Word `ID` in column `type` (0 Korean, 1 English, ...), or null.
    const LanguageInfo* GetLanguageWord(int ID, int type) const;
    const LanguageInfo* GetLanguageWord(int ID, LanguageType type) const {
        return GetLanguageWord(ID, static_cast<int>(type));
    }
    // What a screen shows for a word: its text, or "no data" when missing.
    std::string_view GetLanguageText(int ID, LanguageType type) const;

    // The player's fighters in the order obtained; connected to the profile.
    std::function<std::vector<int>()> GetOwnedCharacters;
    // Called when the skill table has been filed, so the skill catalogue can
    // be rebuilt from it.
    std::function<void()> SkillListLoaded;
    // Where problems of the tables go: file, line, column and what is wrong.
    // Without a sink they are logged as warnings; with one (the data check)
    // repeated keys of first-wins tables are told too.
    void SetProblemSink(std::function<void(const std::string&)> sink);

    // Files one table's rows; null counts as an empty table.
    void FileCharacterList(const CSVRows* rows);
    void FileCharacterAbility(const CSVRows* rows);
    void FileCharacterAbilityPlay(const CSVRows* rows);
    void FileSkillList(const CSVRows* rows);
    void FileSkillAbilityList(const CSVRows* rows);
    void FileLvExp(const CSVRows* rows);
    void FileUserName(const CSVRows* rows);
    void FileEnemyLv(const CSVRows* rows);
    void FileChestList(const CSVRows* rows);
    void FileChestRewardList(const CSVRows* rows);
    void FileShopProductList(const CSVRows* rows);
    void FileCardShopProductList(const CSVRows* rows);
    void FileStageList(const CSVRows* rows);
    void FilePlayLvExp(const CSVRows* rows);
    void FileLanguage(const CSVRows* rows);

    // Load steps not yet completed.
    int GetLoadCount() const { return loadCount; }

private:
    void Clear();
    void CompleteStep();
    // A repeat dropped by a first-wins table: told only to a problem sink.
    void ReportRepeat(std::string_view file, int line, std::string_view what) const;

    // Scratch list of the multi-draw line-up lookup.
    std::vector<TableCharacterEnemyInfo> getListTemp;
    // The fifteen load steps, in order.
    std::vector<std::function<void()>> loadList;
    int loadCount = 0;
    std::function<void()> LoadFinish;
    static void LogProblem(const std::string& problem);

    std::function<void(const std::string&)> problemSink;
    // What the row readers report to: the sink, or the log.
    std::function<void(const std::string&)> reportProblem = LogProblem;
};

}  // namespace gemfall
