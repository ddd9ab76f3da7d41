#include "platform/store/PrefsRecovery.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"

namespace gemfall {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// On disk before anything that relies on it, as the store's own writes are.
bool Sync(const std::filesystem::path& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// The damaged file stays as it was for whoever looks at it later: no
// checkpoint writes into it on the way out.
void CloseUntouched(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// The copy through SQLite holds the pages the log had not yet folded back;
// a file too damaged to be read that way is kept byte for byte with its log.
bool CopyAside(sqlite3* db, const std::filesystem::path& file, const std::filesystem::path& aside) {
    sqlite3* copy = nullptr;
    bool done = false;
    if (sqlite3_open_v2(aside.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        done = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
    sqlite3_close_v2(copy);
    if (done) {
        return true;
    }
    std::error_code error;
    std::filesystem::remove(aside, error);
    std::filesystem::remove(WithSuffix(aside, "-journal"), error);
    if (!std::filesystem::copy_file(file, aside, error) || !Sync(aside, O_RDONLY)) {
        return false;
    }
    const std::filesystem::path log = WithSuffix(file, "-wal");
    if (std::filesystem::exists(log, error)) {
        const std::filesystem::path asideLog = WithSuffix(aside, "-wal");
        return std::filesystem::copy_file(log, asideLog, error) && Sync(asideLog, O_RDONLY);
    }
    return true;
}

// Writes into a new file at `fresh` every entry of `damaged` that still
// reads; the number carried, or -1 when the new file could not be made.
int CarryEntries(sqlite3* damaged, const std::filesystem::path& fresh) {
    std::error_code error;
    std::filesystem::remove(fresh, error);
    std::filesystem::remove(WithSuffix(fresh, "-journal"), error);
    sqlite3* target = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool made =
        sqlite3_open_v2(fresh.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK &&
        Execute(target, PrefsRecovery::kCreateTable) && Execute(target, "BEGIN") &&
        sqlite3_prepare_v2(target, "INSERT OR IGNORE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                           &insert, nullptr) == SQLITE_OK;
    int carried = 0;
    // From both ends: a damaged page in the middle stops each scan on its
    // own side of it.
    for (const char* sql : {"SELECT key, value FROM prefs ORDER BY rowid",
                            "SELECT key, value FROM prefs ORDER BY rowid DESC"}) {
        sqlite3_stmt* select = nullptr;
        if (!made || sqlite3_prepare_v2(damaged, sql, -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            sqlite3_bind_value(insert, 1, sqlite3_column_value(select, 0));
            sqlite3_bind_value(insert, 2, sqlite3_column_value(select, 1));
            const int result = sqlite3_step(insert);
            if (result == SQLITE_DONE && sqlite3_changes(target) > 0) {
                ++carried;
            } else if (result != SQLITE_DONE && result != SQLITE_CONSTRAINT) {
                made = false;
            }
            sqlite3_reset(insert);
        }
        sqlite3_finalize(select);
    }
    sqlite3_finalize(insert);
    made = made && Execute(target, "COMMIT");
    made = sqlite3_close_v2(target) == SQLITE_OK && made;
    return made ? carried : -1;
}

}  // namespace

PrefsRecovery::Check PrefsRecovery::QuickCheck(sqlite3* db, std::string* problem) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string firstFault;
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(statement);
        if (result != SQLITE_ROW || !firstFault.empty()) {
            continue;
        }
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (line != nullptr && std::string_view(line) != "ok") {
            // One log line: the check names the database on a line of its own.
            firstFault = line;
            std::replace(firstFault.begin(), firstFault.end(), '\n', ' ');
        }
    }
    const std::string why = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    const int primary = result & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        *problem = why;
        return Check::damaged;
    }
    if (result != SQLITE_DONE) {
        *problem = why;
        return Check::unknown;
    }
    if (!firstFault.empty()) {
        *problem = firstFault;
        return Check::damaged;
    }
    return Check::sound;
}

bool PrefsRecovery::Replace(sqlite3* db, const std::filesystem::path& file) {
    const std::filesystem::path aside = AsidePath(file);
    if (!CopyAside(db, file, aside)) {
        CloseUntouched(db);
        Log::Error("Settings store ", file.string(),
                   ": no copy of the damaged file could be made (", aside.string(),
                   "); it is left as it is and not written this run");
        return false;
    }
    const std::filesystem::path fresh = WithSuffix(file, ".new");
    const int carried = CarryEntries(db, fresh);
    CloseUntouched(db);
    bool replaced = carried >= 0;
    std::error_code error;
    // The old log must go before the new file takes the name: SQLite would
    // lay the old log's pages over the new file.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (replaced) {
            std::filesystem::remove(WithSuffix(file, suffix), error);
            replaced = !error;
        }
    }
    if (replaced) {
        std::filesystem::rename(fresh, file, error);
        replaced = !error;
    }
    if (!replaced) {
        std::filesystem::remove(fresh, error);
        Log::Error("Settings store ", file.string(), ": damaged and kept as ", aside.string(),
                   ", but no new store could be made in its place; it is not written this run");
        return false;
    }
    Sync(file.parent_path(), O_RDONLY | O_DIRECTORY);
    Log::Error("Settings store ", file.string(),
               ": damaged; the damaged file and its log are kept as ", aside.string(), ", and the ",
               carried, " entries that still read were carried into a new store");
    return true;
}

std::filesystem::path PrefsRecovery::AsidePath(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::string name = file.stem().string();
    const std::string extension = file.extension().string();
    for (int number = 1;; ++number) {
        std::filesystem::path candidate =
            folder / (name + "-damaged-" + std::to_string(number) + extension);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) &&
            !std::filesystem::exists(WithSuffix(candidate, "-wal"), error)) {
            return candidate;
        }
    }
}

}  // namespace gemfall
