/*
 * Works out where the game finds its assets and where it may write, then creates and logs those
 * folders. Resolve only computes paths: assets come from the first candidate that exists, the
 * writable ones from the XDG variables or from a given data folder. CreateWritable has to follow
 * before anything relies on the writable folders being there.
 */
#include "platform/core/AppFolders.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

#ifndef GEMFALL_SOURCE_ASSETS
#define GEMFALL_SOURCE_ASSETS ""
#endif
#ifndef GEMFALL_INSTALL_ASSETS
#define GEMFALL_INSTALL_ASSETS ""
#endif

namespace gemfall {

namespace {

// $VAR/gemfall, or $HOME/<fallback>/gemfall when VAR is unset or not absolute
// (the XDG rule).
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return std::filesystem::path(value) / "gemfall";
    }
    const char* home = std::getenv("HOME");
    // Without a usable HOME the files go under /tmp. With HOME=/home/player and XDG_DATA_HOME
    // unset, the data folder is /home/player/.local/share/gemfall.
    const std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : "/tmp";
    return base / fallback / "gemfall";
}

std::filesystem::path FindAssets(const std::filesystem::path& executable) {
    std::error_code error;
    const std::filesystem::path dir = executable.parent_path();
    const std::filesystem::path candidates[] = {
        dir / "assets",
        dir / ".." / "share" / "gemfall" / "assets",
        GEMFALL_INSTALL_ASSETS,
        GEMFALL_SOURCE_ASSETS,
    };
    // The first existing directory wins, so assets beside the executable hide installed ones. For
    // /usr/bin/gemfall the second candidate resolves to /usr/share/gemfall/assets. Passing an
    // error code makes an unreadable candidate count as missing instead of throwing.
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && std::filesystem::is_directory(candidate, error)) {
            return std::filesystem::weakly_canonical(candidate, error);
        }
    }
    return {};
}

}  // namespace

AppFolders AppFolders::Resolve(const std::filesystem::path& executable,
                               const std::filesystem::path& dataDir) {
    AppFolders f;
    f.data = FindAssets(executable);
    if (dataDir.empty()) {
        f.userData = XdgFolder("XDG_DATA_HOME", ".local/share");
        f.config = XdgFolder("XDG_CONFIG_HOME", ".config");
        f.logs = XdgFolder("XDG_STATE_HOME", ".local/state");
    } else {
        std::error_code error;
        // Made absolute now, so a later change of the working directory does not move the folders.
        const std::filesystem::path root = std::filesystem::absolute(dataDir, error);
        f.userData = root;
        f.config = root / "config";
        f.logs = root / "logs";
    }
    f.documents = f.userData / "documents";
    f.screenshots = f.userData / "screenshots";
    return f;
}

bool AppFolders::CreateWritable() const {
    bool ok = true;
    // The loop goes on after a failure, so each folder that cannot be made is logged. One that
    // already exists is no error, and data is left out because it is only read.
    for (const auto* folder : {&userData, &documents, &screenshots, &config, &logs}) {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (error) {
            Log::Error("Cannot create the folder ", folder->string(), ": ", error.message());
            ok = false;
        }
    }
    return ok;
}

void AppFolders::LogAll() const {
    Log::Info("Data folder: ", data.empty() ? std::string("(not found)") : data.string());
    Log::Info("User data folder: ", userData.string());
    Log::Info("Config folder: ", config.string());
    Log::Info("Log folder: ", logs.string());
}

}  // namespace gemfall
