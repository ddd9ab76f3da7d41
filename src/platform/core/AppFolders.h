#pragma once

#include <filesystem>

namespace gemfall {

// Where the game reads its data and keeps the player's files.
//   data     assets/: read-only, next to the executable, in the install
//            prefix's share/gemfall, or the source tree for a build tree
//   userData $XDG_DATA_HOME/gemfall: settings, documents/, screenshots/
//   config   $XDG_CONFIG_HOME/gemfall: desktop options
//   logs     $XDG_STATE_HOME/gemfall
// With a data dir given (tests always give one) the last three sit under it:
// DIR, DIR/config and DIR/logs.
struct AppFolders {
    std::filesystem::path data;
    std::filesystem::path userData;
    std::filesystem::path documents;
    std::filesystem::path screenshots;
    std::filesystem::path config;
    std::filesystem::path logs;

    // `executable` is the running program's path (for finding assets/);
    // `dataDir` empty means the XDG folders.
    static AppFolders Resolve(const std::filesystem::path& executable,
                              const std::filesystem::path& dataDir);
    // Makes the writable folders; returns false and logs what failed.
    bool CreateWritable() const;
    void LogAll() const;
};

}  // namespace gemfall
