#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gemfall {

// One block of the build settings file, read for the service it sets up.
// Every problem is told, to `problems` or else to the log, as "Build
// settings FILE: WHAT; CONSEQUENCE".
class BuildSettingsBlock {
public:
    using Problems = std::function<void(const std::string&)>;

    BuildSettingsBlock(const std::filesystem::path& file, std::string_view name,
                       std::string_view consequence, const Problems& problems);

    // The block; none when the file does not read or holds no such object.
    const nlohmann::json* get() const { return found_ ? &block_ : nullptr; }
    void Tell(const std::string& what) const;

private:
    std::string where_;
    std::string consequence_;
    const Problems& problems_;
    nlohmann::json block_;
    bool found_ = false;
};

}  // namespace gemfall
