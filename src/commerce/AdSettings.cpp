#include "commerce/AdSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/CSVReader.h"
#include "platform/core/Log.h"

namespace gemfall {

namespace {

using Tell = std::function<void(const std::string&)>;

bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// One text setting of `length` characters each passing `allowed`; false,
// telling it by name, when it is missing or malformed.
bool ReadSetting(const nlohmann::json& settings, const char* name, std::size_t length,
                 bool (*allowed)(char), const char* form, std::string& into, const Tell& tell) {
    const auto found = settings.find(name);
    if (found == settings.end() || !found->is_string()) {
        tell("'" + std::string(name) + "' is missing");
        return false;
    }
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() != length || !std::all_of(text.begin(), text.end(), allowed)) {
        tell("'" + std::string(name) + "' must be " + std::to_string(length) + " " + form);
        return false;
    }
    into = text;
    return true;
}

std::optional<std::optional<AdSettings>>& Loaded() {
    static std::optional<std::optional<AdSettings>> settings;
    return settings;
}

}  // namespace

std::optional<AdSettings> AdSettings::Read(
    const std::filesystem::path& file, const std::function<void(const std::string&)>& problems) {
    const Tell tell = [&](const std::string& what) {
        const std::string problem =
            "Build settings " + file.string() + ": " + what + "; no advertisements are shown";
        if (problems) {
            problems(problem);
        } else {
            Log::Error(problem);
        }
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        tell("the file cannot be read");
        return std::nullopt;
    }
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    const auto advertising = root.is_object() ? root.find("advertising") : root.end();
    if (!root.is_object() || advertising == root.end() || !advertising->is_object()) {
        tell("'advertising' must be an object");
        return std::nullopt;
    }
    AdSettings settings;
    bool ok = ReadSetting(*advertising, "sdkKey", kSdkKeyLength, IsKeyCharacter,
                          "letters, digits, '-' or '_'", settings.sdkKey, tell);
    ok = ReadSetting(*advertising, "interstitialAdUnitId", kAdUnitLength, IsLowerHex,
                     "lower-case hexadecimal characters", settings.interstitialAdUnitId, tell) &&
         ok;
    ok = ReadSetting(*advertising, "rewardedAdUnitId", kAdUnitLength, IsLowerHex,
                     "lower-case hexadecimal characters", settings.rewardedAdUnitId, tell) &&
         ok;
    if (!ok) {
        return std::nullopt;
    }
    if (const auto url = advertising->find("creativeUrl");
        url != advertising->end() && url->is_string()) {
        settings.creativeUrl = url->get<std::string>();
    }
    return settings;
}

const std::optional<AdSettings>& AdSettings::Current() {
    std::optional<std::optional<AdSettings>>& loaded = Loaded();
    if (!loaded) {
        loaded = Read(CSVReader::GetDataFolder() / kFile);
    }
    return *loaded;
}

void AdSettings::Use(std::optional<AdSettings> settings) {
    Loaded() = std::move(settings);
}

}  // namespace gemfall
