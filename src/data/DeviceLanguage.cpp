/*
 * Picks the interface language from the device's language code: Korean gives KOR, whatever else
 * gives ENG.
 */
#include "data/DeviceLanguage.h"

#include "platform/core/DeviceLocale.h"

namespace gemfall {

LanguageType GetDeviceLanguageType() {
    const std::string language = DeviceLocale::Language();
    // The character after "ko" must be a separator, so "ko-KR" matches while "kok" does not.
    const bool korean = language.size() >= 2 && (language[0] == 'k' || language[0] == 'K') &&
                        (language[1] == 'o' || language[1] == 'O') &&
                        (language.size() == 2 || language[2] == '_' || language[2] == '-' ||
                         language[2] == '.' || language[2] == '@');
    return korean ? LanguageType::KOR : LanguageType::ENG;
}

}  // namespace gemfall
