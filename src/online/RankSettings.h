#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "online/RankRecords.h"

namespace gemfall {

// The ranking settings of the build, under "ranking" in
// config/BuildSettings.json of the data folder: the game's code and boards,
// the season, and the servers.
struct RankSettings {
    static constexpr std::string_view kFile = "config/BuildSettings.json";
    // The port of both servers.
    static constexpr int kPort = 9999;

    std::string gameCode;
    std::string boardName;
    std::string boardNamePrev;
    // The current season's number; a profile's season score starts again
    // when it changes.
    int season = 0;
    // The test server's base address ("http://127.0.0.1:9999/") and the live
    // server's host name.
    std::string testServer;
    std::string liveServerHost;
    RankServerType serverType = RankServerType::Server_Test;
    // The command line's address, over both servers; empty when none.
    std::string serverOverride;

    // The base address requests go to, ending in "/"; empty when there is
    // none (the requests then fail at once).
    std::string Address(RankServerType type) const;

    // Reads the settings of a file; the empty settings (no server), with an
    // error line naming what is wrong, when "ranking" is missing or bad.
    // With `problems` the lines go there instead of the log.
    static RankSettings Read(const std::filesystem::path& file,
                             const std::function<void(const std::string&)>& problems = {});
    // Those of the data folder's file, read on first use.
    static const RankSettings& Current();
    // Replaces the settings in use (the command line, tools and tests).
    static void Use(RankSettings settings);
    // An http:// or https:// address with a host; the command line refuses
    // any other.
    static bool IsServerAddress(std::string_view url);
};

}  // namespace gemfall
