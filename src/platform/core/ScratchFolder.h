#pragma once

#include <filesystem>
#include <string_view>

namespace gemfall {

// A new folder of the run's own under the system's temporary folder, removed
// with everything in it when this goes.
class ScratchFolder {
public:
    // `prefix` starts the folder's name; a random part follows it. The path
    // is empty when no folder could be made.
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace gemfall
