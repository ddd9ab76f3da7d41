/*
 * Reads the locale from environment variables, afresh at each call and with nothing cached.
 * Language returns the value with its territory and codeset still attached, while Country cuts out
 * and checks the territory alone.
 */
#include "platform/core/DeviceLocale.h"

#include <cstdlib>
#include <string_view>

namespace gemfall {

std::string DeviceLocale::Language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset.
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        std::string_view text(value);
        // LANGUAGE is a list of preferences ("ko:en"); the first one counts.
        text = text.substr(0, text.find(':'));
        // A value such as ":en" has an empty first entry, so the next variable is tried.
        if (!text.empty()) {
            return std::string(text);
        }
    }
    return {};
}

std::string DeviceLocale::Country() {
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        // language[_TERRITORY][.codeset][@modifier]
        std::string_view text(value);
        // "ko_KR.UTF-8" becomes "ko_KR", and the part after the underscore is "KR".
        text = text.substr(0, text.find_first_of(".@"));
        const std::size_t underscore = text.find('_');
        if (underscore == std::string_view::npos) {
            // The first variable with a value decides: LC_ALL of "C" gives no country even if LANG
            // names one.
            return {};
        }
        const std::string_view territory = text.substr(underscore + 1);
        const auto isLetter = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        };
        // A numeric area such as the one in "es_419" is turned down here.
        if (territory.size() != 2 || !isLetter(territory[0]) || !isLetter(territory[1])) {
            return {};
        }
        std::string country(territory);
        for (char& c : country) {
            // Only letters reach this point, and in ASCII the small ones come after the capitals,
            // so one comparison is enough.
            c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        }
        return country;
    }
    return {};
}

}  // namespace gemfall
