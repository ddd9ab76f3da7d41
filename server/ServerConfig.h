#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gemfall::server {

// One season of a game and the board its scores go to.
struct Season {
    int number = 0;
    std::string board;
};

struct GameConfig {
    std::vector<Season> seasons;
    int currentSeason = 0;

    bool HasBoard(const std::string& board) const;
    const std::string& CurrentBoard() const;
    std::vector<std::string> Boards() const;
};

// What the configuration file sets: the games and their seasons, the page
// size and the limits that keep one client from exhausting the server.
struct ServerConfig {
    std::map<std::string, GameConfig> games;
    int pageSize = 20;
    // Each open connection holds a worker thread (and a store connection
    // while it asks the store), so this bounds the clients served at once.
    int threads = 64;
    // An idle keep-alive connection holds its worker this long at most.
    int keepAliveSeconds = 2;
    std::size_t maxBodyBytes = 2048;
    std::size_t maxFieldBytes = 256;
    int requestsPerWindow = 300;
    int windowSeconds = 60;

    const GameConfig* FindGame(const std::string& gameCode) const;

    // The configuration in FILE, or none with the reason in `error`.
    static std::optional<ServerConfig> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace gemfall::server
