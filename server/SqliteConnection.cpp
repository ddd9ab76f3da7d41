/*
 * Wraps the SQLite C interface so that failures become exceptions and handles are released by
 * destructors. A connection opens the file, sets how it waits and syncs, and hands out prepared
 * statements through Query, which keeps them for reuse. A caller binds values, steps through the
 * rows and reads columns, and the SqliteQuery it holds resets the statement when it goes.
 */
#include "SqliteConnection.h"

#include <stdexcept>

namespace gemfall::server {

namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK) {
        Fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before Step.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        Fail(db_, "step");
    }
    return false;
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

void SqliteStatement::Reset() {
    // The result is ignored because sqlite3_reset only repeats an error that Step has already
    // thrown.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open usually still leaves a handle, which must be closed here, as the
        // destructor does not run when a constructor throws. The message is copied first because
        // it belongs to the handle.
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    try {
        // Writers queue behind each other instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        Execute("PRAGMA journal_mode=WAL");
        // A commit is on disk before the answer goes out.
        Execute("PRAGMA synchronous=FULL");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // Members are destroyed after this body, so the statements are finalized here, before their
    // connection closes.
    statements_.clear();
    sqlite3_close_v2(db_);
}

SqliteQuery SqliteConnection::Query(const char* sql) {
    // Two live queries with the same literal would share one cursor, so one must end before the
    // next begins. If preparing throws, the empty slot stays and the next call tries again.
    std::unique_ptr<SqliteStatement>& statement = statements_[sql];
    if (!statement) {
        statement = std::make_unique<SqliteStatement>(db_, sql);
    }
    return SqliteQuery(*statement);
}

void SqliteConnection::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "failed";
        sqlite3_free(message);
        throw std::runtime_error(std::string(sql) + ": " + text);
    }
}

}  // namespace gemfall::server
