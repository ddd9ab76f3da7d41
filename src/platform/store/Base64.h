#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // None for anything but well-formed, padded Base64 (no spaces or breaks).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace gemfall
