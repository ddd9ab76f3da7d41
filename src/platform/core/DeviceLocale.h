#pragma once

#include <string>

namespace gemfall {

// The language the device's user asked for.
class DeviceLocale {
public:
    // As the environment gives it: the first entry of LANGUAGE, else LC_ALL,
    // LC_MESSAGES, LANG (e.g. "ko_KR.UTF-8"); empty when none is set.
    static std::string Language();
    // The territory of the locale the user set (LC_ALL, else LANG): two
    // capital letters ("KR" of "ko_KR.UTF-8"), or empty when it names none.
    static std::string Country();
};

}  // namespace gemfall
