#pragma once

#include <string>
#include <string_view>

namespace gemfall::server {

// What the log writes instead of an address or a user key: the first eight
// hex characters of a SHA-256 salted with random bytes drawn at start, so
// lines of one run can be matched up, but the value cannot be looked up.
class LogTag {
public:
    static std::string Of(std::string_view value);
};

}  // namespace gemfall::server
