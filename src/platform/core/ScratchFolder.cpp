/*
 * Makes a uniquely named temporary folder and removes it with its contents on destruction.
 */
#include "platform/core/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace gemfall {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, so pattern then holds the real name.
    if (!error && mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, error);
    }
}

}  // namespace gemfall
