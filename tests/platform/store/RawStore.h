#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"

namespace gemfall::test {

// The file as another program sees it, through SQLite itself.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawStore() { sqlite3_close_v2(db_); }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // Overwrites page `page` (from 1) of a closed store with bytes no page
    // holds.
    static void DamagePage(const std::filesystem::path& file, int page) {
        std::string bytes = TempDir::Read(file);
        constexpr std::size_t kPageSize = 4096;
        ASSERT_GE(bytes.size(), static_cast<std::size_t>(page) * kPageSize);
        bytes.replace(static_cast<std::size_t>(page - 1) * kPageSize, kPageSize, kPageSize, '\x5a');
        TempDir::Write(file, bytes);
    }

    // Closing leaves the log as it is, as a crash would.
    void KeepLog() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    void Exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
    }
    // The first column of the first row, as text; empty when there is none.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text.assign(column != nullptr ? column : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace gemfall::test
