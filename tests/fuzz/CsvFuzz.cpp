/*
 * Runs arbitrary bytes through the CSV code in two ways. CsvReader decodes and parses them as a
 * file of no particular table and reads every cell back. TableLoad lets the first byte pick a
 * table and files the rest in place of that table's shipped rows, then runs the data check and a
 * round of lookups. It works on a copy of tables loaded once, so one input's rows don't reach the
 * next.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/CSVReader.h"
#include "data/DataCheck.h"
#include "data/TableManager.h"
#include "fuzz/FuzzTargets.h"

namespace gemfall::fuzz {

namespace {

// What filing one table takes: emptying its lists, then filing the rows.
struct TableStep {
    std::string_view file;
    void (*clear)(TableManager& tables);
    void (TableManager::*fileRows)(const CSVRows* rows);
};

// TableLoad indexes this with a byte taken modulo kTableCount, so every slot needs an entry: one
// left out would hold null function pointers. The lambdas capture nothing, which lets them convert
// to plain function pointers.
constexpr TableStep kTables[TableManager::kTableCount] = {
    {TableManager::kCharacterListFile, [](TableManager& t) { t.CharacterList.clear(); },
     &TableManager::FileCharacterList},
    {TableManager::kCharacterAbilityFile, [](TableManager& t) { t.CharacterAbilityList.clear(); },
     &TableManager::FileCharacterAbility},
    {TableManager::kCharacterAbilityPlayFile,
     [](TableManager& t) { t.CharacterAbilityPlayList.clear(); },
     &TableManager::FileCharacterAbilityPlay},
    {TableManager::kSkillListFile, [](TableManager& t) { t.SkillList.clear(); },
     &TableManager::FileSkillList},
    {TableManager::kSkillAbilityListFile, [](TableManager& t) { t.SkillAbilityList.clear(); },
     &TableManager::FileSkillAbilityList},
    {TableManager::kLvExpFile, [](TableManager& t) { t.LvExpList.clear(); },
     &TableManager::FileLvExp},
    {TableManager::kUserNameFile, [](TableManager& t) { t.UserNickNameList.clear(); },
     &TableManager::FileUserName},
    {TableManager::kEnemyLvFile, [](TableManager& t) { t.EnemyAllocList.clear(); },
     &TableManager::FileEnemyLv},
    {TableManager::kChestListFile, [](TableManager& t) { t.ChestList.clear(); },
     &TableManager::FileChestList},
    {TableManager::kChestRewardListFile, [](TableManager& t) { t.ChestRewardList.clear(); },
     &TableManager::FileChestRewardList},
    {TableManager::kShopProductListFile, [](TableManager& t) { t.ShopProductList.clear(); },
     &TableManager::FileShopProductList},
    {TableManager::kCardShopProductListFile,
     [](TableManager& t) { t.ChestShopProductList.clear(); },
     &TableManager::FileCardShopProductList},
    {TableManager::kStageListFile, [](TableManager& t) { t.StageList.clear(); },
     &TableManager::FileStageList},
    {TableManager::kPlayLvExpFile, [](TableManager& t) { t.PlayLvExpList.clear(); },
     &TableManager::FilePlayLvExp},
    {TableManager::kLanguageFile, [](TableManager& t) { t.LanguageList.clear(); },
     &TableManager::FileLanguage},
};

// The shipped tables, loaded once: each input replaces one of them.
const TableManager& ShippedTables() {
    // Built on the first call and reused by later inputs. The data folder is set before the load
    // that depends on it.
    static const TableManager tables = [] {
        TableManager loaded;
        CSVReader::SetDataFolder(ShippedData());
        loaded.LoadGameTable([] {});
        return loaded;
    }();
    return tables;
}

}  // namespace

void CsvReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = CSVReader::DecodeBytes(bytes, "fuzz");
    const CSVRows rows = CSVReader::ParseData(text);
    std::size_t characters = 0;
    for (const CSVRow& row : rows) {
        for (const auto& cell : row) {
            // The sum is thrown away; it makes the loop convert every value to text and touch the
            // written form too.
            characters += CSVText(cell.value).size() + cell.written.size();
        }
    }
    (void)characters;
    (void)CSVReader::ParseHeaders(text);
    (void)CSVReader::Layout(text);
}

void TableLoad(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    // With fifteen tables, a first byte of 17 gives 17 % 15 = 2, the character ability play table.
    const TableStep& table = kTables[data[0] % TableManager::kTableCount];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = CSVReader::DecodeBytes(bytes, table.file);
    // The encoding is judged on the raw bytes and handed to the check beside the decoded text.
    const bool marked = CSVReader::GetFileEncoding(bytes) == FileEncoding::UTF8;
    (void)CheckTableText(table.file, text, marked);
    // A copy, so that the shared tables stay as loaded.
    TableManager tables = ShippedTables();
    tables.SetProblemSink([](const std::string&) {});
    // Emptying comes before filing, or the input's rows would join the shipped ones.
    table.clear(tables);
    const CSVRows rows = CSVReader::ParseData(text);
    (tables.*table.fileRows)(&rows);
    (void)CheckTables(tables);
    // The lookups the game makes of what was filed.
    for (int i = -1; i < 40; ++i) {
        (void)tables.GetPlayLevel(i * 50);
        (void)tables.GetStageInfo(i, 1);
        (void)tables.GetLanguageText(i, LanguageType::ENG);
        // Ids run from -1 to 39, so a lookup may miss; only a chest that was found is opened.
        if (const TableChestInfo* chest = tables.GetChestInfo(i)) {
            (void)tables.OpenChest(chest->chestNo, chest->selectCount, {1, 2, 3});
        }
    }
}

}  // namespace gemfall::fuzz
