#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "data/CSVReader.h"
#include "data/DataCheck.h"
#include "data/TableManager.h"
#include "fuzz/FuzzTargets.h"

namespace gemfall::fuzz {

namespace {

constexpr std::string_view kTables[TableManager::kTableCount] = {
    TableManager::kCharacterListFile,    TableManager::kCharacterAbilityFile,
    TableManager::kCharacterAbilityPlayFile, TableManager::kSkillListFile,
    TableManager::kSkillAbilityListFile, TableManager::kLvExpFile,
    TableManager::kUserNameFile,         TableManager::kEnemyLvFile,
    TableManager::kChestListFile,        TableManager::kChestRewardListFile,
    TableManager::kShopProductListFile,  TableManager::kCardShopProductListFile,
    TableManager::kStageListFile,        TableManager::kPlayLvExpFile,
    TableManager::kLanguageFile,
};

std::filesystem::path TableFile(const std::filesystem::path& folder, std::string_view table) {
    return folder / (std::string(table) + ".csv");
}

// A copy of the shipped tables in which one table at a time is replaced;
// the one replaced last is put back first.
class TableFolder {
public:
    TableFolder() : path_(ScratchFolder() / "tables") {
        std::error_code error;
        std::filesystem::create_directories(path_ / "Table", error);
        for (const std::string_view table : kTables) {
            Restore(table);
        }
    }

    const std::filesystem::path& path() const { return path_; }

    void Replace(std::string_view table, std::string_view bytes) {
        if (!replaced_.empty()) {
            Restore(replaced_);
        }
        std::ofstream out(TableFile(path_, table), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        replaced_ = table;
    }

private:
    void Restore(std::string_view table) const {
        std::error_code error;
        std::filesystem::copy_file(TableFile(ShippedData(), table), TableFile(path_, table),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }

    std::filesystem::path path_;
    std::string_view replaced_;
};

}  // namespace

void CsvReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = CSVReader::DecodeBytes(bytes, "fuzz");
    const CSVRows rows = CSVReader::ParseData(text);
    std::size_t characters = 0;
    for (const CSVRow& row : rows) {
        for (const auto& cell : row) {
            characters += CSVText(cell.value).size() + cell.written.size();
        }
    }
    (void)characters;
    (void)CSVReader::ParseHeaders(text);
}

void TableLoad(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    static TableFolder folder;
    const std::string_view table = kTables[data[0] % TableManager::kTableCount];
    folder.Replace(table, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    (void)CheckGameData(folder.path());
}

}  // namespace gemfall::fuzz
