#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gemfall::server {

// One prepared statement, reset and unbound after each use.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);
    // True while a row is there to read.
    bool Step();
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// One use of a prepared statement: reset when it goes, so no statement holds
// a read transaction open between requests.
class SqliteQuery {
public:
    explicit SqliteQuery(SqliteStatement& statement) : statement_(statement) {}
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;
    ~SqliteQuery() { statement_.Reset(); }

    template <typename Value>
    SqliteQuery& Bind(int index, const Value& value) {
        statement_.Bind(index, value);
        return *this;
    }
    bool Step() { return statement_.Step(); }
    std::int64_t Int(int column) const { return statement_.Int(column); }
    std::string Text(int column) const { return statement_.Text(column); }

private:
    SqliteStatement& statement_;
};

// A connection of the embedded store; each statement is prepared on first
// use and kept.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    void Execute(const char* sql);
    // `sql` is a string literal: its address names the statement.
    SqliteQuery Query(const char* sql);
    sqlite3* Handle() const { return db_; }
    // Rows changed by the last statement.
    std::int64_t Changes() const { return sqlite3_changes64(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<const char*, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace gemfall::server
