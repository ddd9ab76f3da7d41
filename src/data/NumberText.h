#pragma once

#include <optional>
#include <string_view>

namespace gemfall {

// Numbers as the data files write them: one set of rules for every reader.
class NumberText {
public:
    // Without white space (blanks, tabs, line ends) at either end.
    static std::string_view TrimSpaces(std::string_view text);
    // An optional sign, decimal digits, white space around; nothing for
    // anything else or a value beyond an int.
    static std::optional<int> Int(std::string_view text);
    // A decimal number with "." as the point and an optional exponent, white
    // space around; no infinities or NaNs, which a table never means.
    static std::optional<float> Float(std::string_view text);
};

}  // namespace gemfall
