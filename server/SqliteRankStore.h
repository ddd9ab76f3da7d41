#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <shared_mutex>
#include <utility>

#include "BoardOrder.h"
#include "ConnectionPool.h"
#include "RankStore.h"

namespace gemfall::server {

class SqliteConnection;

// The embedded store: one SQLite file in WAL mode, every statement
// parameterised, every write committed with a full sync before it returns.
// Each worker borrows a connection of its own, so reads run side by side.
//
// The boards' order is also kept in memory (loaded at start, changed with
// each commit), since counting the entries above a player in SQLite takes
// time in proportion to the board. So one file serves one process.
class SqliteRankStore : public RankStore {
public:
    SqliteRankStore(const std::filesystem::path& file, int connections);
    ~SqliteRankStore() override;

    Registration RegisterKey(const std::string& game, const std::string& userKey,
                             const std::string& secretHash) override;
    std::optional<std::string> GetSecretHash(const std::string& game,
                                             const std::string& userKey) override;
    RankPosition SubmitScore(const std::string& game, const std::string& board,
                             const std::string& userKey, const std::string& identity,
                             std::int64_t score) override;
    std::optional<RankPosition> GetRank(const std::string& game, const std::string& board,
                                        const std::string& userKey) override;
    RankPage GetPage(const std::string& game, const std::string& board, std::int64_t offset,
                     int count) override;
    bool Rename(const std::string& game, const std::vector<std::string>& boards,
                const std::string& userKey, const std::string& identity) override;
    void Seed(const std::string& game, const std::string& board,
              const std::vector<SeedEntry>& entries) override;

private:
    using BoardName = std::pair<std::string, std::string>;  // game, board

    ConnectionPool<SqliteConnection> pool_;
    // Writers hold it for their whole transaction and the change of the
    // order after it, so the order always matches what is committed.
    std::shared_mutex orderMutex_;
    std::map<BoardName, BoardOrder> orders_;
};

}  // namespace gemfall::server
