/*
 * Reads the build's ranking settings, checks them and turns them into the base address for
 * requests. Reading is all or nothing: one bad value yields empty settings, for which Address
 * returns an empty text. Current and Use share one stored copy, filled from the file only when
 * nothing has been set before.
 */
#include "online/RankSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "data/BuildSettingsBlock.h"
#include "data/CSVReader.h"

namespace gemfall {

namespace {

// An empty address stays empty instead of becoming "/", since empty is how callers recognise that
// there is no server.
std::string WithSlash(std::string address) {
    if (!address.empty() && !address.ends_with('/')) {
        address += '/';
    }
    return address;
}

std::optional<RankSettings>& LoadedRankSettings() {
    static std::optional<RankSettings> settings;
    return settings;
}

}  // namespace

// The override wins over either type. The live server is configured as a bare host, so scheme and
// port are added here; the test server is already a full address.
std::string RankSettings::Address(RankServerType type) const {
    if (!serverOverride.empty()) {
        return WithSlash(serverOverride);
    }
    if (type == RankServerType::Server_Main) {
        return liveServerHost.empty()
                   ? std::string()
                   : "http://" + liveServerHost + ":" + std::to_string(kPort) + "/";
    }
    return WithSlash(testServer);
}

bool RankSettings::IsServerAddress(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme) && url.size() > scheme.size() && url[scheme.size()] != '/') {
            return true;
        }
    }
    return false;
}

RankSettings RankSettings::Read(const std::filesystem::path& file,
                                const std::function<void(const std::string&)>& problems) {
    const BuildSettingsBlock read(file, "ranking", "the ranking is off", problems);
    const auto tell = [&read](const std::string& what) { read.Tell(what); };
    const nlohmann::json* ranking = read.get();
    if (ranking == nullptr) {
        return {};
    }
    RankSettings settings;
    // Each name is paired with the field it fills. All five are required whichever server is
    // chosen, and an early return discards the fields already filled.
    for (const auto& [name, into] :
         {std::pair<const char*, std::string*>{"gameCode", &settings.gameCode},
          {"boardName", &settings.boardName},
          {"boardNamePrev", &settings.boardNamePrev},
          {"testServer", &settings.testServer},
          {"liveServerHost", &settings.liveServerHost}}) {
        const auto found = ranking->find(name);
        if (found == ranking->end() || !found->is_string() ||
            found->get_ref<const std::string&>().empty()) {
            tell("'ranking." + std::string(name) + "' must be a text");
            return {};
        }
        *into = found->get<std::string>();
    }
    const auto season = ranking->find("season");
    // The type is tested before the conversion; 1.5 is refused, not rounded.
    if (season == ranking->end() || !season->is_number_integer() || season->get<int>() < 1) {
        tell("'ranking.season' must be a whole number from 1");
        return {};
    }
    settings.season = season->get<int>();
    const auto type = ranking->find("serverType");
    if (type == ranking->end() || !type->is_string() || (*type != "test" && *type != "main")) {
        tell("'ranking.serverType' must be \"test\" or \"main\"");
        return {};
    }
    settings.serverType =
        *type == "main" ? RankServerType::Server_Main : RankServerType::Server_Test;
    if (!IsServerAddress(settings.testServer)) {
        tell("'ranking.testServer' must be an http:// or https:// address");
        return {};
    }
    return settings;
}

const RankSettings& RankSettings::Current() {
    std::optional<RankSettings>& loaded = LoadedRankSettings();
    // A failed read is kept as well, so its error is reported once and the file is not tried
    // again.
    if (!loaded) {
        loaded = Read(CSVReader::GetDataFolder() / kFile);
    }
    return *loaded;
}

// Replaces every field; to change just one, pass an altered copy of Current. Called before the
// first Current, it keeps the file from being read.
void RankSettings::Use(RankSettings settings) {
    LoadedRankSettings() = std::move(settings);
}

}  // namespace gemfall
