#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gemfall {

// Every fault found in the tables of `dataFolder` (the folder holding
// Table/): a file or a contract column missing, a cell that does not parse as
// its type, levels and orders that do not rise, repeated keys, references
// that do not resolve (fighters, stages, chests, skills, word IDs of the code
// and of the tables) and words without Korean or English text. Empty when the
// data is sound.
std::vector<std::string> CheckGameData(const std::filesystem::path& dataFolder);

// CheckGameData with the problems printed one a line; 0 when the data is
// sound, 1 otherwise. For `gemfall --check-data`.
int RunDataCheck(const std::filesystem::path& dataFolder);

}  // namespace gemfall
