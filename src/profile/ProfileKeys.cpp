/*
 * Loads the keys from a JSON settings file, checks their form and keeps one set for the whole
 * process. Read builds a set and returns it only if every check passes, telling each problem
 * through one callback. Current calls Read when no set is held yet, and Use puts a set in the same
 * place, so a call to Use before the first Current means the file is not read at all.
 */
#include "profile/ProfileKeys.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/CSVReader.h"
#include "platform/core/Log.h"

namespace gemfall {

namespace {

// The range 0x21 to 0x7e leaves out the space as well as control characters and bytes above ASCII.
bool IsAsciiOfLength(const std::string& text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
            return false;
        }
    }
    return true;
}

// The one set that Current and Use share, empty until either fills it.
std::optional<ProfileKeys>& LoadedKeys() {
    static std::optional<ProfileKeys> keys;
    return keys;
}

using TellKeys = std::function<void(const std::string&)>;

// Reads one text setting; false, telling it by name, when it is missing or
// of the wrong length.
bool ReadKey(const nlohmann::json& settings, const char* name, std::size_t length,
             std::string& into, const TellKeys& tell) {
    const auto found = settings.find(name);
    // The type is tested before get, which throws when the setting is not a string.
    if (found == settings.end() || !found->is_string() ||
        !IsAsciiOfLength(found->get<std::string>(), length)) {
        tell("'" + std::string(name) + "' must be " + std::to_string(length) +
             " printable ASCII characters");
        return false;
    }
    into = found->get<std::string>();
    return true;
}

}  // namespace

// A default-constructed set has empty texts and fails here, which is how users notice that loading
// went wrong.
bool ProfileKeys::IsComplete() const {
    bool complete = IsAsciiOfLength(profileKey, 32) && IsAsciiOfLength(transferKey, 32) &&
                    profileKey != transferKey && IsAsciiOfLength(prefsPrivateKey, 16);
    for (const std::string& key : prefsMixingKeys) {
        complete = complete && IsAsciiOfLength(key, 8);
    }
    return complete;
}

std::optional<ProfileKeys> ProfileKeys::Read(
    const std::filesystem::path& file, const std::function<void(const std::string&)>& problems) {
    const TellKeys tell = [&](const std::string& what) {
        const std::string problem = "Build settings " + file.string() + ": " + what;
        if (problems) {
            problems(problem);
        } else {
            Log::Error(problem);
        }
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        tell("the file cannot be read; the profile is not saved");
        return std::nullopt;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // ends in the same refusal.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        tell("it is not a JSON object");
        return std::nullopt;
    }
    ProfileKeys keys;
    bool ok = ReadKey(settings, "profileKey", 32, keys.profileKey, tell);
    // ReadKey stands left of the && so that it runs even after an earlier failure, and one run
    // tells all the wrong settings.
    ok = ReadKey(settings, "transferKey", 32, keys.transferKey, tell) && ok;
    ok = ReadKey(settings, "prefsPrivateKey", 16, keys.prefsPrivateKey, tell) && ok;
    const auto mixing = settings.find("prefsMixingKeys");
    if (mixing == settings.end() || !mixing->is_array() || mixing->size() != 5) {
        tell("'prefsMixingKeys' must be a list of five texts");
        ok = false;
    } else {
        for (std::size_t i = 0; i < 5; ++i) {
            const nlohmann::json& key = (*mixing)[i];
            if (!key.is_string() || !IsAsciiOfLength(key.get<std::string>(), 8)) {
                tell("'prefsMixingKeys' entry " + std::to_string(i) +
                     " must be 8 printable ASCII characters");
                ok = false;
            } else {
                keys.prefsMixingKeys[i] = key.get<std::string>();
            }
        }
    }
    // Compared only when all went well, since two keys that both failed are both empty and would
    // be told as equal too.
    if (ok && keys.profileKey == keys.transferKey) {
        tell("'profileKey' and 'transferKey' must differ");
        ok = false;
    }
    if (!ok) {
        return std::nullopt;
    }
    return keys;
}

const ProfileKeys& ProfileKeys::Current() {
    std::optional<ProfileKeys>& loaded = LoadedKeys();
    if (!loaded) {
        loaded = Read(CSVReader::GetDataFolder() / kFile);
        if (!loaded) {
            // An empty set is kept after a failure, so later calls neither read the file again nor
            // repeat the error lines.
            loaded.emplace();
        }
    }
    return *loaded;
}

// The keys are taken as they are, without a check. References that Current gave out earlier see
// the new keys, because the held set is assigned in place.
void ProfileKeys::Use(ProfileKeys keys) {
    LoadedKeys() = std::move(keys);
}

}  // namespace gemfall
