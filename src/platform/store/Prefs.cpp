#include "platform/store/Prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <functional>
#include <map>
#include <unordered_map>
#include <variant>

#include "platform/core/Log.h"
#include "platform/store/PrefsRecovery.h"

namespace gemfall {

namespace {

// A value no set writes: kept as stored, so that a damaged entry is neither
// lost nor mistaken for one of the three types.
struct Bytes {
    std::string data;
};

using Value = std::variant<int, float, std::string, Bytes>;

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
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }

    bool Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) ==
               SQLITE_OK;
    }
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
    // A folder was given: the store is meant to reach a file (this run gives
    // up on a damaged file it could not replace).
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
    // While it lasts, changes are held in memory only.
    bool failing = false;
    // Writes since the last checkpoint.
    int uncheckpointed = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

void ReportFailure(Store& store, std::string_view what, std::string_view why) {
    if (!store.failing) {
        Log::Error("Settings store ", store.path.string(), ": ", what, " (", why,
                   "); settings are kept in memory and written when it works again");
    }
    store.failing = true;
}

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
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        if (store.pending.contains(key)) {
            continue;
        }
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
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
            case SQLITE_BLOB: {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
                store.values[key] = Bytes{
                    std::string(data != nullptr ? data : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)))};
                break;
            }
            default:
                Log::Warning("Settings store: entry '", key, "' holds no value; ignored");
                break;
        }
    }
    return result == SQLITE_DONE;
}

bool OpenFile(Store& store) {
    const std::string file = store.path.string();
    // No URI, no memory database: the path is a plain file name.
    const int opened = sqlite3_open_v2(file.c_str(), &store.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string why = store.db != nullptr ? sqlite3_errmsg(store.db) : "out of memory";
        CloseDb(store);
        ReportFailure(store, "cannot open", why);
        return false;
    }
    sqlite3_busy_timeout(store.db, 2000);
    return true;
}

// A damaged file is found before anything is written into it, and replaced
// by one holding what still reads.
bool OpenChecked(Store& store) {
    if (!OpenFile(store)) {
        return false;
    }
    std::string problem;
    const PrefsRecovery::Check check = PrefsRecovery::QuickCheck(store.db, &problem);
    if (check == PrefsRecovery::Check::unknown) {
        CloseDb(store);
        ReportFailure(store, "cannot check", problem);
        return false;
    }
    if (check == PrefsRecovery::Check::sound) {
        return true;
    }
    Log::Error("Settings store ", store.path.string(), " fails its check: ", problem);
    sqlite3* damaged = store.db;
    store.db = nullptr;
    if (!PrefsRecovery::Replace(damaged, store.path)) {
        // Retrying would copy the damaged file aside again at every save:
        // this run keeps its changes in memory (Replace has said so).
        store.hasFile = false;
        store.failing = true;
        return false;
    }
    return OpenFile(store);
}

bool TryOpen(Store& store) {
    if (store.db != nullptr) {
        return true;
    }
    if (!OpenChecked(store)) {
        return false;
    }
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(store.db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        wal = name != nullptr && std::string_view(name) == "wal";
    }
    sqlite3_finalize(mode);
    const bool ready =
        wal && Exec(store.db, "PRAGMA synchronous=FULL") &&
        Exec(store.db, "PRAGMA wal_autocheckpoint=0") &&
        Exec(store.db, PrefsRecovery::kCreateTable) &&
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
    if (++store.uncheckpointed >= Prefs::kCheckpointEvery) {
        Prefs::Checkpoint();
    }
}

// The step's result code; the statement is ready for the next run.
int Run(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

int WriteEntry(Store& store, std::string_view key, bool keep) {
    sqlite3_stmt* statement = keep ? store.upsert.get() : store.remove.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (keep) {
        const auto found = store.values.find(key);
        if (found == store.values.end()) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return SQLITE_MISUSE;
        }
        const Value& value = found->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 2, *real);
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        } else {
            const std::string& data = std::get<Bytes>(value).data;
            sqlite3_bind_blob(statement, 2, data.data(), static_cast<int>(data.size()),
                              SQLITE_STATIC);
        }
    }
    return Run(statement);
}

// Every waiting change in one transaction; the result code of the step that
// stopped it, SQLITE_DONE when all are written.
int WritePending(Store& store) {
    // A failed step may leave its transaction open (a rollback that could not
    // run): it would refuse the next BEGIN for the rest of the run.
    if (sqlite3_get_autocommit(store.db) == 0) {
        Run(store.rollback.get());
    }
    int result = Run(store.begin.get());
    for (auto it = store.pending.begin(); result == SQLITE_DONE && it != store.pending.end();
         ++it) {
        result = WriteEntry(store, it->first, it->second);
    }
    if (result == SQLITE_DONE) {
        result = Run(store.commit.get());
    }
    if (result != SQLITE_DONE && sqlite3_get_autocommit(store.db) == 0) {
        Run(store.rollback.get());
    }
    return result;
}

bool TruncateLog(Store& store) {
    if (sqlite3_wal_checkpoint_v2(store.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                  nullptr) != SQLITE_OK) {
        return false;
    }
    store.uncheckpointed = 0;
    return true;
}

// Writes every waiting change in one transaction; true when none is left.
bool Flush(Store& store) {
    if (store.pending.empty()) {
        return true;
    }
    if (!store.hasFile || !TryOpen(store)) {
        return false;
    }
    int result = WritePending(store);
    // The log, never folded back between quiet moments, may be what filled
    // the disk: folded into the file and truncated, it gives its room back.
    if ((result & 0xff) == SQLITE_FULL && TruncateLog(store)) {
        Log::Warning("Settings store ", store.path.string(),
                     ": the disk is full; the log was folded into the file to make room");
        result = WritePending(store);
    }
    if (result != SQLITE_DONE) {
        // From the code: the rollback after the failure has reset the message.
        ReportFailure(store, "cannot write", sqlite3_errstr(result));
        return false;
    }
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
    // The common case, one change and nothing waiting, writes without a
    // transaction of its own; a failure leaves it to Flush, which knows how
    // to make room and says what went wrong.
    if (store.pending.empty() && store.db != nullptr &&
        WriteEntry(store, key, keep) == SQLITE_DONE) {
        Written(store);
        return true;
    }
    const auto found = store.pending.find(key);
    if (found != store.pending.end()) {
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
    return Change(key, true);
}

template <class T>
const T* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto found = store.values.find(key);
    return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& folder) {
    Close();
    Store& store = TheStore();
    store.path = folder / kFileName;
    store.hasFile = true;
    store.failing = false;
    if (!TryOpen(store)) {
        return false;
    }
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
        Checkpoint();
        CloseDb(store);
    }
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

bool Prefs::IsFailing() {
    return TheStore().failing;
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

std::optional<std::string> Prefs::GetStoredText(std::string_view key) {
    const Store& store = TheStore();
    const auto found = store.values.find(key);
    if (found == store.values.end()) {
        return std::nullopt;
    }
    const Value& value = found->second;
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof(text), *real);
        return std::string(text, written.ptr);
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::get<Bytes>(value).data;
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

bool Prefs::Save() {
    return Flush(TheStore());
}

bool Prefs::Checkpoint() {
    Store& store = TheStore();
    // Folded even when waiting writes do not go through: that is when the
    // room the log takes may be what they lack.
    const bool flushed = Flush(store);
    if (store.db == nullptr) {
        return false;
    }
    if (!TruncateLog(store)) {
        Log::Warning("Settings store ", store.path.string(), ": checkpoint not done (",
                     sqlite3_errmsg(store.db), ")");
        return false;
    }
    return flushed;
}

}  // namespace gemfall
