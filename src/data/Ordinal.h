#pragma once

#include <string>

#include "data/TableRecords.h"

namespace gemfall {

// A place as the player reads it: "1st", "2nd", "11th", "21st" in English,
// "1위" in Korean.
class Ordinal {
public:
    // What follows the number of a place.
    static std::string Suffix(int place, LanguageType language);
};

}  // namespace gemfall
