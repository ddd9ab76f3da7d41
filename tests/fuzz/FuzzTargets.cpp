/*
 * Holds the table that gives each fuzz target its name, and the folders the targets work with. The
 * fuzzer's entry and the corpus test both find targets through Targets(), so one missing from the
 * array is run by neither.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <array>
#include <string>
#include <system_error>

namespace gemfall::fuzz {

namespace {

constexpr std::array<NamedTarget, 7> kTargets = {{
    {"csv_reader", CsvReader},
    {"table_load", TableLoad},
    {"profile_record", ProfileRecord},
    {"profile_import", ProfileImport},
    {"desktop_options", DesktopOptions},
    {"stage_loader", StageLoader},
    {"config_loaders", ConfigLoaders},
}};

// Owns a folder for its lifetime: made empty on construction, deleted with its contents on
// destruction. Errors from these steps are ignored, not thrown.
class Scratch {
public:
    Scratch() {
        std::error_code error;
        // Memory-backed where there is one: the import target syncs a store
        // on every input.
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, error)
                                               ? shm
                                               : std::filesystem::temp_directory_path(error);
        // The process id keeps fuzzers running side by side apart; leftovers of an earlier process
        // with the same id are cleared next.
        path_ = base / ("gemfall-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_, error);
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

std::span<const NamedTarget> Targets() {
    return kTargets;
}

std::filesystem::path ShippedData() {
    return GEMFALL_ASSETS_DIR;
}

const std::filesystem::path& ScratchFolder() {
    // Made on the first call, so a target that writes nothing creates no folder.
    static const Scratch scratch;
    return scratch.path();
}

}  // namespace gemfall::fuzz
