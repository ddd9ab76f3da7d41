#pragma once

#include <filesystem>
#include <memory>

#include "ConnectionPool.h"
#include "RankStore.h"

namespace gemfall::server {

class SqliteConnection;

// The embedded store: one SQLite file in WAL mode, every statement
// parameterised, every write committed with a full sync before it returns.
// Each worker borrows a connection of its own, so reads run side by side.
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
    ConnectionPool<SqliteConnection> pool_;
};

}  // namespace gemfall::server
