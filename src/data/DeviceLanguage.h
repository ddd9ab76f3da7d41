#pragma once

#include <string>

#include "data/TableRecords.h"

namespace gemfall {

// The device's language as the environment gives it: the first entry of
// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (e.g. "ko_KR.UTF-8"); empty when
// none is set.
std::string GetDeviceLanguage();
// KOR when the device language is Korean, ENG for anything else.
LanguageType GetDeviceLanguageType();

}  // namespace gemfall
