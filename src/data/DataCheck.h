#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gemfall {

class TableManager;

// Every fault found in the tables of `dataFolder` (the folder holding
// Table/): a file or a contract column missing, a cell that does not parse as
// its type, levels and orders that do not rise, repeated keys, references
// that do not resolve (fighters, stages, chests, skills, word IDs of the code
// and of the tables) and words without Korean or English text. Empty when the
// data is sound.
std::vector<std::string> CheckGameData(const std::filesystem::path& dataFolder);

// The part of it that one table's text (`file` as TableManager names it,
// "Table/Table_StageList") shows by itself: its byte-order mark, the lines
// the reader leaves unread or cuts, its header line against the columns.
std::vector<std::string> CheckTableText(std::string_view file, std::string_view text, bool marked);
// The part that the tables as loaded show: levels, orders, references.
std::vector<std::string> CheckTables(const TableManager& tables);

}  // namespace gemfall
