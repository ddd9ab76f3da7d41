#pragma once

#include "data/TableRecords.h"

namespace gemfall {

// KOR when the device's language (DeviceLocale) is Korean, ENG for anything
// else.
LanguageType GetDeviceLanguageType();

}  // namespace gemfall
