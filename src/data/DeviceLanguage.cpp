#include "data/DeviceLanguage.h"

#include <cstdlib>
#include <string_view>

namespace gemfall {

std::string GetDeviceLanguage() {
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

LanguageType GetDeviceLanguageType() {
    const std::string language = GetDeviceLanguage();
    const bool korean = language.size() >= 2 && (language[0] == 'k' || language[0] == 'K') &&
                        (language[1] == 'o' || language[1] == 'O') &&
                        (language.size() == 2 || language[2] == '_' || language[2] == '-' ||
                         language[2] == '.' || language[2] == '@');
    return korean ? LanguageType::KOR : LanguageType::ENG;
}

}  // namespace gemfall
