#pragma once

#include <string_view>

namespace gemfall {

struct Sprite;

// Country flags drawn in code for the season board, by two-letter country
// code: the flags of the countries most players come from, and one neutral
// flag for every other code.
class FlagPictures {
public:
    // Null for an empty or malformed code (the row shows no flag).
    static const Sprite* ForCountry(std::string_view code);
    // Whether `code` has a flag of its own rather than the neutral one.
    static bool HasOwnFlag(std::string_view code);
};

}  // namespace gemfall
