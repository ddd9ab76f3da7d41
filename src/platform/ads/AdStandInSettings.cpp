/*
 * Turns two kinds of text into checked settings for the pretend ad network: a JSON build file and
 * a key=value list. ReadBuildSettings starts from the defaults, takes over each good member and
 * goes on past a bad one; ApplyList starts from the present settings and gives up at the first
 * mistake. Both use the same range checks and the same table of failure names, so a value means
 * the same in either place. For the list to win over the file, the file has to be read first.
 * Neither of them sets the initialisation delay.
 */
#include "platform/ads/AdStandInSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace gemfall {

namespace {

// The array size has to match the rows: a spare row would be an empty name standing for None.
constexpr std::array<std::pair<std::string_view, AdFailure>, 5> kFailures{{
    {"none", AdFailure::None},
    {"nofill", AdFailure::NoFill},
    {"load", AdFailure::Load},
    {"show", AdFailure::Show},
    {"close", AdFailure::Close},
}};

// The match is exact, so "NoFill" or " nofill" is not found.
std::optional<AdFailure> FailureNamed(std::string_view name) {
    for (const auto& [text, failure] : kFailures) {
        if (text == name) {
            return failure;
        }
    }
    return std::nullopt;
}

// The whole text has to be a number: "2s" stops at the s and is refused, as are an empty text and
// a leading space or plus sign. from_chars accepts "inf" and "nan", hence the isfinite check.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool FillInRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}
// An ad of no length would grant its reward before anyone saw it; a day is
// more than any test or trial waits.
bool LengthInRange(float value) {
    return value > 0.0f && value <= 86400.0f;
}
// Unlike a length, 0 is allowed here: such a load ends the first time its timer is advanced.
bool LoadInRange(float value) {
    return value >= 0.0f && value <= 86400.0f;
}

// One number member of the file's object, checked; a bad one is logged.
void ReadNumber(const nlohmann::json& object, const char* name, bool (*inRange)(float),
                float& into) {
    const auto member = object.find(name);
    if (member == object.end()) {
        return;
    }
    // The type is tested first because get<float> throws on a member that is not a number. `into`
    // stays untouched on this path, so it still holds the default that the log names.
    if (!member->is_number() || !inRange(member->get<float>())) {
        Log::Warning("Build settings: advertising.standIn.", name, " is not a valid number (",
                     member->dump(), "); keeping ", into);
        return;
    }
    into = member->get<float>();
}

}  // namespace

AdStandInSettings AdStandInSettings::ReadBuildSettings(const std::filesystem::path& file) {
    AdStandInSettings settings;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return settings;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the next test catches.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Build settings: ", file.filename().string(),
                     " is not a JSON object; the advertising stand-in keeps its defaults");
        return settings;
    }
    const auto advertising = root.find("advertising");
    if (advertising == root.end() || !advertising->is_object()) {
        return settings;
    }
    const auto standIn = advertising->find("standIn");
    if (standIn == advertising->end()) {
        return settings;
    }
    if (!standIn->is_object()) {
        Log::Warning("Build settings: advertising.standIn is not an object; keeping the defaults");
        return settings;
    }
    ReadNumber(*standIn, "fill", FillInRange, settings.fill);
    ReadNumber(*standIn, "loadSeconds", LoadInRange, settings.loadSeconds);
    ReadNumber(*standIn, "lengthSeconds", LengthInRange, settings.lengthSeconds);
    if (const auto failure = standIn->find("failure"); failure != standIn->end()) {
        // get<std::string> throws on other types, hence the test first. The temporary string lives
        // until the end of this statement, and FailureNamed returns an enum, so no view outlives
        // it.
        const std::optional<AdFailure> named =
            failure->is_string() ? FailureNamed(failure->get<std::string>()) : std::nullopt;
        if (named) {
            settings.failure = *named;
        } else {
            Log::Warning("Build settings: advertising.standIn.failure must be one of none, "
                         "nofill, load, show, close (got ",
                         failure->dump(), "); keeping none");
        }
    }
    return settings;
}

std::string AdStandInSettings::ApplyList(std::string_view list) {
    // All changes go to a copy that replaces *this only at the end: with "fill=0.5,load=x" the
    // error leaves fill as it was too.
    AdStandInSettings changed = *this;
    std::size_t start = 0;
    // With "fill=0.5,fail=load" the first comma is at 8, so the next item starts at 9; no further
    // comma gives 18, the size, and start becomes 19, which ends the loop. The <= matters for a
    // trailing comma or an empty list: the empty item is looked at and refused.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        start = comma + 1;
        // Only the first = splits, so "load=1=2" has the value "1=2", which fails as a number.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return "expected key=value, got '" + std::string(item) + "'";
        }
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        // Parsed for every key; "fail" simply ignores the empty result that its word gives.
        const std::optional<float> number = ParseNumber(value);
        if (key == "fill") {
            if (!number || !FillInRange(*number)) {
                return "fill: expected a number from 0 to 1, got '" + std::string(value) + "'";
            }
            changed.fill = *number;
        } else if (key == "load") {
            if (!number || !LoadInRange(*number)) {
                return "load: expected seconds, 0 or more, got '" + std::string(value) + "'";
            }
            changed.loadSeconds = *number;
        } else if (key == "length") {
            if (!number || !LengthInRange(*number)) {
                return "length: expected seconds, more than 0, got '" + std::string(value) + "'";
            }
            changed.lengthSeconds = *number;
        } else if (key == "fail") {
            const std::optional<AdFailure> failure = FailureNamed(value);
            if (!failure) {
                return "fail: expected none, nofill, load, show or close, got '" +
                       std::string(value) + "'";
            }
            changed.failure = *failure;
        } else {
            return "unknown key '" + std::string(key) + "' (keys: fill, load, length, fail)";
        }
    }
    *this = changed;
    return {};
}

}  // namespace gemfall
