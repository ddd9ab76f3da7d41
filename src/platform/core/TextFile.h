#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace gemfall {

// A file's bytes, read whole.
class TextFile {
public:
    // Nothing, with `why` told, when the file is missing, is not a regular
    // file, is larger than `largest` bytes or cannot be read.
    static std::optional<std::string> Read(
        const std::filesystem::path& file, std::string* why,
        std::uintmax_t largest = std::numeric_limits<std::uintmax_t>::max());
};

}  // namespace gemfall
