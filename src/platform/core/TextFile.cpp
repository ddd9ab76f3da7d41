/*
 * Reads a regular file's bytes into a string; kind, size and opening are checked first, and a
 * failed check ends the read with a reason.
 */
#include "platform/core/TextFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace gemfall {

std::optional<std::string> TextFile::Read(const std::filesystem::path& file, std::string* why,
                                          std::uintmax_t largest) {
    const auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    // The error_code overloads do not throw, so a bad path reaches the caller as a reason.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return refuse(error ? error.message() : "there is no such file");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return refuse(error.message());
    }
    // The limit itself still passes: with `largest` at 10, 10 bytes are read and 11 refused.
    if (size > largest) {
        return refuse(std::to_string(size) + " bytes is too large");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refuse("it cannot be opened");
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return refuse("it cannot be read");
    }
    return text;
}

}  // namespace gemfall
