/*
 * Reads the file once, in the constructor, and keeps a copy of the named object alone; on failure
 * one problem is told and get() stays null.
 */
#include "data/BuildSettingsBlock.h"

#include <fstream>

#include "platform/core/Log.h"

namespace gemfall {

// `problems` is kept by reference and must outlive the block.
BuildSettingsBlock::BuildSettingsBlock(const std::filesystem::path& file, std::string_view name,
                                       std::string_view consequence, const Problems& problems)
    : where_("Build settings " + file.string() + ": "),
      consequence_("; " + std::string(consequence)),
      problems_(problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Tell("the file cannot be read");
        return;
    }
    // Parsing without exceptions: malformed text gives a discarded value, which is no object and
    // is told as such below.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    const auto block = root.is_object() ? root.find(std::string(name)) : root.end();
    if (!root.is_object() || block == root.end() || !block->is_object()) {
        Tell("'" + std::string(name) + "' must be an object");
        return;
    }
    block_ = *block;
    found_ = true;
}

void BuildSettingsBlock::Tell(const std::string& what) const {
    const std::string problem = where_ + what + consequence_;
    if (problems_) {
        problems_(problem);
    } else {
        Log::Error(problem);
    }
}

}  // namespace gemfall
