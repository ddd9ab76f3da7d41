/*
 * Reads and checks the advertising settings and keeps the result for the whole run. Read takes the
 * "advertising" block of a file and accepts it only if the key and both ad units have the right
 * length and characters. Current calls it on first use and stores the outcome, including a
 * failure, in one static value that Use can overwrite.
 */
#include "commerce/AdSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/BuildSettingsBlock.h"
#include "data/CSVReader.h"

namespace gemfall {

namespace {

using Tell = std::function<void(const std::string&)>;

// The ranges are spelled out so that the result does not depend on the locale, as it would with
// std::isalnum.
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
    // A value of another type, such as a number, is reported as missing too.
    if (found == settings.end() || !found->is_string()) {
        tell("'" + std::string(name) + "' is missing");
        return false;
    }
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() != length || !std::all_of(text.begin(), text.end(), allowed)) {
        // The message gives the name and the expected form, never the text found, which may be the
        // key.
        tell("'" + std::string(name) + "' must be " + std::to_string(length) + " " + form);
        return false;
    }
    into = text;
    return true;
}

// The outer optional tells whether the settings have been decided yet, the inner one whether there
// are any.
std::optional<std::optional<AdSettings>>& Loaded() {
    static std::optional<std::optional<AdSettings>> settings;
    return settings;
}

}  // namespace

std::optional<AdSettings> AdSettings::Read(
    const std::filesystem::path& file, const std::function<void(const std::string&)>& problems) {
    const BuildSettingsBlock read(file, "advertising", "no advertisements are shown", problems);
    const Tell tell = [&read](const std::string& what) { read.Tell(what); };
    const nlohmann::json* advertising = read.get();
    if (advertising == nullptr) {
        return std::nullopt;
    }
    AdSettings settings;
    bool ok = ReadSetting(*advertising, "sdkKey", kSdkKeyLength, IsKeyCharacter,
                          "letters, digits, '-' or '_'", settings.sdkKey, tell);
    // The call stands before "&& ok" so that it runs even after an earlier failure. A bad key and
    // a bad rewarded unit are thus both reported in one pass.
    ok = ReadSetting(*advertising, "interstitialAdUnitId", kAdUnitLength, IsLowerHex,
                     "lower-case hexadecimal characters", settings.interstitialAdUnitId, tell) &&
         ok;
    ok = ReadSetting(*advertising, "rewardedAdUnitId", kAdUnitLength, IsLowerHex,
                     "lower-case hexadecimal characters", settings.rewardedAdUnitId, tell) &&
         ok;
    if (!ok) {
        return std::nullopt;
    }
    // Optional: when it is absent or not text, creativeUrl stays empty and nothing is reported.
    if (const auto url = advertising->find("creativeUrl");
        url != advertising->end() && url->is_string()) {
        settings.creativeUrl = url->get<std::string>();
    }
    return settings;
}

const std::optional<AdSettings>& AdSettings::Current() {
    std::optional<std::optional<AdSettings>>& loaded = Loaded();
    // A failed read also fills the outer optional, so the file is not read again and its problems
    // are not reported on every call.
    if (!loaded) {
        loaded = Read(CSVReader::GetDataFolder() / kFile);
    }
    return *loaded;
}

void AdSettings::Use(std::optional<AdSettings> settings) {
    // Passing no settings counts as decided as well: Current then returns none without reading the
    // file. References that Current returned earlier see the new value.
    Loaded() = std::move(settings);
}

}  // namespace gemfall
