#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace gemfall {

// The designer's values kept as JSON in the data folder (config/*.json,
// stages/*.json), read in file order so records keep their members' order.
class ConfigFile {
public:
    // `relativePath` below the data folder, e.g. "config/GamePlayConfig.json".
    // Nothing, with a log line naming the file, when it is missing or is not
    // JSON; the caller goes on with its defaults.
    static std::optional<nlohmann::ordered_json> Read(std::string_view relativePath);
};

}  // namespace gemfall
