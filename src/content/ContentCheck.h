#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gemfall {

// Every file of a data folder that the game reads, checked the way the game
// reads it: the fifteen tables, the stage list and each stage file, and each
// config file (types, bounds and the problems a reader tells), and the
// references between them: the arenas the stage table plays on, the models
// and brains of the stages' monsters, the bot brains of the line-ups.
class ContentCheck {
public:
    // Every problem found, one a line; empty when the data is sound.
    static std::vector<std::string> Check(const std::filesystem::path& dataFolder);
    // Check with the problems printed one a line; 0 when the data is sound,
    // 1 otherwise. For `gemfall --check-data`.
    static int Run(const std::filesystem::path& dataFolder);
};

}  // namespace gemfall
