/*
 * Reads the server's settings from a JSON file and answers lookups of games and boards in them.
 * Load hands each game to ReadGame and the numbers to ReadInt; both throw on a bad value, and
 * Load's catch turns that into an error text and no configuration. Optional settings that are
 * absent keep the defaults of the struct.
 */
#include "ServerConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace gemfall::server {

namespace {

using Json = nlohmann::json;

// Both bounds are allowed values. The fallback is not checked against them, so a caller can pass
// one outside the range to detect a missing name, as ReadGame does with 0.
int ReadInt(const Json& object, const char* name, int fallback, int low, int high) {
    if (!object.contains(name)) {
        return fallback;
    }
    const Json& value = object.at(name);
    // The type is tested before the value is read, so 5.0 and "5" are refused, not converted.
    if (!value.is_number_integer() || value.get<long long>() < low ||
        value.get<long long>() > high) {
        throw std::runtime_error(std::string("\"") + name + "\" must be an integer from " +
                                 std::to_string(low) + " to " + std::to_string(high));
    }
    return value.get<int>();
}

GameConfig ReadGame(const std::string& code, const Json& game) {
    GameConfig config;
    for (const Json& season : game.at("seasons")) {
        Season entry{ReadInt(season, "number", 0, 1, 1000000),
                     season.at("board").get<std::string>()};
        // Number 0 means the field was missing. A repeated board is refused because two seasons
        // would then mix their scores on it.
        if (entry.number == 0 || entry.board.empty() || config.HasBoard(entry.board)) {
            throw std::runtime_error("game \"" + code +
                                     "\": each season needs a number and a board of its own");
        }
        config.seasons.push_back(entry);
    }
    config.currentSeason = ReadInt(game, "currentSeason", 0, 1, 1000000);
    // A missing "currentSeason" reads as 0, which matches no season, as their numbers start at 1;
    // an empty season list fails here too.
    bool known = false;
    for (const Season& season : config.seasons) {
        known = known || season.number == config.currentSeason;
    }
    if (!known) {
        throw std::runtime_error("game \"" + code + "\": \"currentSeason\" names no season");
    }
    return config;
}

}  // namespace

bool GameConfig::HasBoard(const std::string& board) const {
    for (const Season& season : seasons) {
        if (season.board == board) {
            return true;
        }
    }
    return false;
}

const std::string& GameConfig::CurrentBoard() const {
    for (const Season& season : seasons) {
        if (season.number == currentSeason) {
            return season.board;
        }
    }
    // ReadGame has already matched the current season to an entry, so this is reached only by a
    // GameConfig filled or changed in another way.
    throw std::logic_error("the current season has no board");
}

std::vector<std::string> GameConfig::Boards() const {
    std::vector<std::string> boards;
    for (const Season& season : seasons) {
        boards.push_back(season.board);
    }
    return boards;
}

// The pointer leads into `games`, so it is valid only while this configuration lives and keeps the
// entry.
const GameConfig* ServerConfig::FindGame(const std::string& gameCode) const {
    const auto game = games.find(gameCode);
    return game == games.end() ? nullptr : &game->second;
}

std::optional<ServerConfig> ServerConfig::Load(const std::filesystem::path& file,
                                               std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    try {
        const Json root = Json::parse(in);
        ServerConfig config;
        for (const auto& [code, game] : root.at("games").items()) {
            if (code.empty() || code.size() > 64) {
                throw std::runtime_error("a game code must have 1 to 64 characters");
            }
            config.games.emplace(code, ReadGame(code, game));
        }
        if (config.games.empty()) {
            throw std::runtime_error("no game is configured");
        }
        config.pageSize = ReadInt(root, "pageSize", config.pageSize, 1, 1000);
        config.threads = ReadInt(root, "threads", config.threads, 1, 1024);
        config.keepAliveSeconds =
            ReadInt(root, "keepAliveSeconds", config.keepAliveSeconds, 1, 600);
        // Without "limits" an empty object stands in, and the four reads below fall back to their
        // defaults.
        const Json limits = root.value("limits", Json::object());
        config.maxBodyBytes = static_cast<std::size_t>(
            ReadInt(limits, "maxBodyBytes", static_cast<int>(config.maxBodyBytes), 64, 1 << 20));
        config.maxFieldBytes = static_cast<std::size_t>(
            ReadInt(limits, "maxFieldBytes", static_cast<int>(config.maxFieldBytes), 16, 1 << 16));
        config.requestsPerWindow =
            ReadInt(limits, "requestsPerWindow", config.requestsPerWindow, 1, 1 << 30);
        config.windowSeconds = ReadInt(limits, "windowSeconds", config.windowSeconds, 1, 86400);
        return config;
    } catch (const std::exception& problem) {
        // The JSON library's parse, type and missing-key errors derive from std::exception, so
        // they end here along with the checks above.
        error = file.string() + ": " + problem.what();
        return std::nullopt;
    }
}

}  // namespace gemfall::server
