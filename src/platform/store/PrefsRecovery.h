#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace gemfall {

// What the settings store does with a file whose pages are damaged: it is
// copied aside whole, its log included, so that nothing the player had is
// destroyed; every entry that still reads is carried into a new file, which
// takes the damaged one's place. Writing on into a damaged database would
// spread the damage.
class PrefsRecovery {
public:
    enum class Check { sound, damaged, unknown };

    // The store's one table.
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";

    // SQLite's quick check of the open database `db`. `unknown` when it could
    // not run for another reason than damage (a lock, an I/O error): the file
    // is then left alone. `problem` tells the first fault found.
    static Check QuickCheck(sqlite3* db, std::string* problem);

    // Copies the damaged `file` (open as `db`) aside, builds a new file from
    // the entries that read and puts it in the damaged one's place; closes
    // `db` in any case. False, with the file left as it was, when no copy
    // could be made. Everything is logged.
    static bool Replace(sqlite3* db, const std::filesystem::path& file);

    // Where the copy of a damaged `file` goes: the first unused
    // "<name>-damaged-N<extension>" beside it.
    static std::filesystem::path AsidePath(const std::filesystem::path& file);
};

}  // namespace gemfall
