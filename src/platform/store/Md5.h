#pragma once

#include <string>
#include <string_view>

namespace gemfall {

// MD5 digests, for check values only (MD5 protects nothing against a
// deliberate forger).
class Md5 {
public:
    // The digest of `bytes` as 32 lower-case hexadecimal digits.
    static std::string Hex(std::string_view bytes);
};

}  // namespace gemfall
