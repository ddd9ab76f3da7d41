/*
 * Gives the ending for a place number: one fixed Korean word, or an English ending chosen by the
 * last digits.
 */
#include "data/Ordinal.h"

#include <cstdlib>

namespace gemfall {

std::string Ordinal::Suffix(int place, LanguageType language) {
    if (language == LanguageType::KOR) {
        return "위";
    }
    const int lastTwo = std::abs(place) % 100;
    // 111 leaves 11 and takes "th", while 121 leaves 21 and takes "st".
    if (lastTwo >= 11 && lastTwo <= 13) {
        return "th";
    }
    switch (lastTwo % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

}  // namespace gemfall
