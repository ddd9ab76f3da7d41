#include "platform/core/DeviceLocale.h"

#include <cstdlib>
#include <string_view>

namespace gemfall {

std::string DeviceLocale::Language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        std::string_view text(value);
        // LANGUAGE is a list of preferences ("ko:en"); the first one counts.
        text = text.substr(0, text.find(':'));
        if (!text.empty()) {
            return std::string(text);
        }
    }
    return {};
}

}  // namespace gemfall
