/*
 * Keeps settings as an in-memory copy of one SQLite table, so reads never touch the file while
 * changes are written through at once. A change goes into the map first; then Change writes that
 * entry directly or, if that fails or older changes wait, marks the key as pending and lets Flush
 * write all pending keys in one transaction. Commits land in SQLite's write-ahead log, which
 * Checkpoint folds into the main file on open, on close and after a set number of writes. The
 * functions share one Store without a lock, so calls must not overlap between threads.
 */
#include "platform/Prefs.h"

#include <sqlite3.h>

#include <climits>
#include <functional>
#include <map>
#include <unordered_map>
#include <variant>

#include "platform/Log.h"

namespace gemfall {

namespace {

using Value = std::variant<int, float, std::string>;

// Together with equal_to<>, is_transparent lets the map be searched by string_view without
// building a std::string. This works because the standard gives equal text the same hash in both
// types.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// A prepared statement, finalised with its owner.
class Statement {
public:
    Statement() = default;
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }

    // Finalises what it held before, so one object can be prepared again after the file is
    // reopened. The persistent flag tells SQLite that the statement will be kept and reused.
    bool Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) ==
               SQLITE_OK;
    }
    // Finalises the statement, unlike sqlite3_reset, which only rewinds it. Finalising null does
    // nothing, so repeated calls are harmless.
    void Reset() {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

struct Store {
    std::filesystem::path path;
    // A folder was given: the store is meant to reach a file.
    bool hasFile = false;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement begin;
    Statement commit;
    Statement rollback;
    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values;
    // Keys whose last change is not on disk yet: true to write the value held,
    // false to delete the key.
    std::map<std::string, bool, std::less<>> pending;
    // A failure was logged and nothing has worked since: say so once only.
    bool failing = false;
    // Writes since the last checkpoint.
    int uncheckpointed = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Logs only the first failure of a row; a successful Flush, Open or Close clears the flag, so a
// later failure is logged again.
void ReportFailure(Store& store, std::string_view what, std::string_view why) {
    if (!store.failing) {
        Log::Error("Settings store ", store.path.string(), ": ", what, " (", why,
                   "); settings are kept in memory and written when it works again");
    }
    store.failing = true;
}

// Finalises the statements before closing, as they belong to this connection. It also serves a
// half-finished TryOpen, since null statements and a null db are accepted.
void CloseDb(Store& store) {
    store.upsert.Reset();
    store.remove.Reset();
    store.begin.Reset();
    store.commit.Reset();
    store.rollback.Reset();
    sqlite3_close_v2(store.db);
    store.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every stored entry, except the keys with a newer change waiting in memory.
bool ReadAll(Store& store) {
    Statement select;
    if (!select.Prepare(store.db, "SELECT key, value FROM prefs")) {
        return false;
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. Using
        // the count also keeps any zero byte inside the key.
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        // The file may open only after settings were changed in memory; the waiting change is
        // newer than the row and must win.
        if (store.pending.contains(key)) {
            continue;
        }
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
                // Integers in the file are 64-bit, so they are clamped instead of wrapped: with a
                // 32-bit int, 3000000000 is read as 2147483647.
                store.values[key] = static_cast<int>(
                    number < INT_MIN ? INT_MIN : (number > INT_MAX ? INT_MAX : number));
                break;
            }
            case SQLITE_FLOAT:
                store.values[key] = static_cast<float>(sqlite3_column_double(select.get(), 1));
                break;
            case SQLITE_TEXT: {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
                store.values[key] =
                    std::string(text != nullptr ? text : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)));
                break;
            }
            default:
                Log::Warning("Settings store: entry '", key, "' holds no number or text; ignored");
                break;
        }
    }
    // The loop also ends on an error; only SQLITE_DONE means that every row was read.
    return result == SQLITE_DONE;
}

// Opens the file, sets it up and loads it, or leaves db null so that a later Flush can try again.
// Does nothing when already open.
bool TryOpen(Store& store) {
    if (store.db != nullptr) {
        return true;
    }
    const std::string file = store.path.string();
    // No URI, no memory database: the path is a plain file name.
    const int opened = sqlite3_open_v2(file.c_str(), &store.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message and
        // still has to be closed. The message is copied first because closing frees it.
        const std::string why = store.db != nullptr ? sqlite3_errmsg(store.db) : "out of memory";
        CloseDb(store);
        ReportFailure(store, "cannot open", why);
        return false;
    }
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(store.db, 2000);
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(store.db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        wal = name != nullptr && std::string_view(name) == "wal";
    }
    sqlite3_finalize(mode);
    // With synchronous=FULL each commit is synced to the log. Automatic checkpoints are turned off
    // because Written counts them out. The value column has no declared type, so SQLite keeps
    // ints, floats and text as they were bound and ReadAll gets the same type back. The table must
    // exist before the statements that name it are prepared.
    const bool ready =
        wal && Exec(store.db, "PRAGMA synchronous=FULL") &&
        Exec(store.db, "PRAGMA wal_autocheckpoint=0") &&
        Exec(store.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)") &&
        store.upsert.Prepare(store.db,
                             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
        store.remove.Prepare(store.db, "DELETE FROM prefs WHERE key = ?1") &&
        store.begin.Prepare(store.db, "BEGIN IMMEDIATE") &&
        store.commit.Prepare(store.db, "COMMIT") && store.rollback.Prepare(store.db, "ROLLBACK") &&
        ReadAll(store);
    if (!ready) {
        const std::string why = sqlite3_errmsg(store.db);
        CloseDb(store);
        ReportFailure(store, "cannot read or set up", why);
        return false;
    }
    return true;
}

// Counts a write that reached the file; past the bound, checkpoints now.
void Written(Store& store) {
    // A whole Flush counts as one write, however many keys it held. If the checkpoint fails the
    // count stays at the bound, so the next write tries again.
    if (++store.uncheckpointed >= Prefs::kCheckpointEvery) {
        Prefs::Checkpoint();
    }
}

bool Run(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    // Resetting and clearing happen after a failure too: the statement is reused, and its bindings
    // point at text owned by the caller.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

// Writes the value held in memory for the key, or deletes its row when keep is false.
// SQLITE_STATIC makes SQLite read the key and text in place, which holds because Run steps and
// unbinds before returning.
bool WriteEntry(Store& store, std::string_view key, bool keep) {
    sqlite3_stmt* statement = keep ? store.upsert.get() : store.remove.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (keep) {
        const auto found = store.values.find(key);
        if (found == store.values.end()) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return false;
        }
        const Value& value = found->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 2, *real);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
    }
    return Run(statement);
}

// Writes every waiting change in one transaction; true when none is left.
bool Flush(Store& store) {
    if (store.pending.empty()) {
        return true;
    }
    if (!store.hasFile || !TryOpen(store)) {
        return false;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so a busy file shows up here and not halfway
    // through the entries.
    bool written = Run(store.begin.get());
    for (auto it = store.pending.begin(); written && it != store.pending.end(); ++it) {
        written = WriteEntry(store, it->first, it->second);
    }
    written = written && Run(store.commit.get());
    if (!written) {
        // Copied before the rollback, which would replace the connection's last message.
        const std::string why = sqlite3_errmsg(store.db);
        // Autocommit is off only inside a transaction. It is on here if BEGIN failed or if SQLite
        // already rolled back by itself, and then there is nothing to undo.
        if (sqlite3_get_autocommit(store.db) == 0) {
            Run(store.rollback.get());
        }
        ReportFailure(store, "cannot write", why);
        return false;
    }
    // Cleared only after the commit, so a failure loses no change, and before Written, whose
    // checkpoint calls Flush again and must find nothing waiting.
    store.pending.clear();
    if (store.failing) {
        Log::Info("Settings store ", store.path.string(), " works again; every change is saved");
        store.failing = false;
    }
    Written(store);
    return true;
}

bool Change(std::string_view key, bool keep) {
    Store& store = TheStore();
    // With nothing waiting, a single statement is enough and commits by itself. If it fails, the
    // key joins the pending ones and Flush retries at once.
    if (store.pending.empty() && store.db != nullptr) {
        if (WriteEntry(store, key, keep)) {
            Written(store);
            return true;
        }
        ReportFailure(store, "cannot write", sqlite3_errmsg(store.db));
    }
    const auto found = store.pending.find(key);
    if (found != store.pending.end()) {
        // Only the last change of a key counts: a set followed by a delete leaves one entry,
        // false.
        found->second = keep;
    } else {
        store.pending.emplace(std::string(key), keep);
    }
    return Flush(store);
}

template <class T>
bool Set(std::string_view key, T value) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    if (found != store.values.end()) {
        found->second = std::move(value);
    } else {
        store.values.emplace(std::string(key), std::move(value));
    }
    // The map must be updated first, since WriteEntry takes the value from there.
    return Change(key, true);
}

template <class T>
const T* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto found = store.values.find(key);
    // A value of another type counts as missing: after SetInt with 3, GetFloat on that key returns
    // its default, not 3.0.
    return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

// On false the settings still work in memory, and because hasFile is set, the next change or Save
// tries to open the file again.
bool Prefs::Open(const std::filesystem::path& folder) {
    Close();
    Store& store = TheStore();
    store.path = folder / kFileName;
    store.hasFile = true;
    store.failing = false;
    if (!TryOpen(store)) {
        return false;
    }
    // Folds in whatever log an earlier run left behind; a failure here does not make Open fail.
    Checkpoint();
    return true;
}

void Prefs::Close() {
    Store& store = TheStore();
    if (!store.pending.empty() && !Flush(store)) {
        Log::Error("Settings store ", store.path.string(), ": ", store.pending.size(),
                   " unsaved changes are lost on close");
    }
    if (store.db != nullptr) {
        // Needs the connection, so it comes before CloseDb.
        Checkpoint();
        CloseDb(store);
    }
    // From here on reads return their defaults until something is set or a file is opened.
    store.values.clear();
    store.pending.clear();
    store.hasFile = false;
    store.failing = false;
}

bool Prefs::IsOpen() {
    return TheStore().db != nullptr;
}

bool Prefs::HasPendingWrites() {
    return !TheStore().pending.empty();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* found = Find<int>(key);
    return found != nullptr ? *found : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* found = Find<float>(key);
    return found != nullptr ? *found : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* found = Find<std::string>(key);
    return found != nullptr ? *found : std::string(defaultValue);
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Set(key, value);
}

bool Prefs::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    if (found != store.values.end()) {
        if (std::string* text = std::get_if<std::string>(&found->second)) {
            // Keeps the text's buffer: a profile saved at every change does
            // not allocate once its size is reached.
            text->assign(value);
        } else {
            found->second = std::string(value);
        }
    } else {
        store.values.emplace(std::string(key), std::string(value));
    }
    return Change(key, true);
}

bool Prefs::HasKey(std::string_view key) {
    return TheStore().values.contains(key);
}

bool Prefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    if (found == store.values.end()) {
        return Flush(store);
    }
    store.values.erase(found);
    return Change(key, false);
}

// Changes are normally written as they are made, so this matters after a failure: it retries what
// is still waiting.
bool Prefs::Save() {
    return Flush(TheStore());
}

bool Prefs::Checkpoint() {
    Store& store = TheStore();
    if (!Flush(store) || store.db == nullptr) {
        return false;
    }
    int logFrames = 0;
    int checkpointed = 0;
    // TRUNCATE copies the whole log into the main file and then cuts the log to zero bytes. If it
    // fails, the commits remain in the log, so a warning is enough.
    const int result = sqlite3_wal_checkpoint_v2(store.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                 &logFrames, &checkpointed);
    if (result != SQLITE_OK) {
        Log::Warning("Settings store ", store.path.string(), ": checkpoint not done (",
                     sqlite3_errmsg(store.db), ")");
        return false;
    }
    store.uncheckpointed = 0;
    return true;
}

}  // namespace gemfall
