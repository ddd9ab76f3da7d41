#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "online/BannerInfo.h"

namespace gemfall {

// The banner list file: line 0 a status (banners only when it is 1), then
// triples by position (type, address, store identifier). Empty lines are
// skipped but keep their place in the count; entries of a type other than 1
// and 2 are ignored.
class BannerList {
public:
    // No list reads more entries than this: a list cannot make the game
    // download without end.
    static constexpr std::size_t kMaxEntries = 16;

    // True when line 0 is the integer 1.
    static bool IsEnabled(std::string_view text);
    // The list's banners of types 1 and 2, in order, at most kMaxEntries;
    // none when it is not enabled or a type line is not an integer.
    static std::optional<std::vector<BannerInfo>> Parse(std::string_view text);
};

}  // namespace gemfall
