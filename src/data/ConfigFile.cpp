/*
 * Reads a whole file below the CSV reader's data folder and parses it as JSON, giving either a
 * complete value or a logged nullopt.
 */
#include "data/ConfigFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include "data/CSVReader.h"
#include "platform/Log.h"

namespace gemfall {

std::optional<nlohmann::ordered_json> ConfigFile::Read(std::string_view relativePath) {
    const std::filesystem::path file = CSVReader::GetDataFolder() / relativePath;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("No config file ", file.string());
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("Config file ", file.string(), " is not valid JSON; its defaults are used");
        return std::nullopt;
    }
    return json;
}

}  // namespace gemfall
