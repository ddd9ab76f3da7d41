#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "BoardOrder.h"
#include "ConnectionPool.h"
#include "RankStore.h"

namespace gemfall::server {

class SqliteConnection;

// The embedded store: one SQLite file in WAL mode, every statement
// parameterised, every write committed with a full sync before it returns.
// Each worker borrows a connection of its own, so reads run side by side;
// scores sent at the same time share one commit.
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

    // A score waiting for the next commit, and its answer once written.
    struct PendingScore {
        const std::string& game;
        const std::string& board;
        const std::string& userKey;
        const std::string& identity;
        std::int64_t score;
        RankPosition answer;
        std::exception_ptr error;
        bool done = false;
    };

    // Writes the scores in one transaction: one sync to disk for all.
    void WriteScores(const std::vector<PendingScore*>& scores);

    ConnectionPool<SqliteConnection> pool_;
    // Scores that arrive while a commit is on its way to disk wait here and
    // go together in the next one. The thread that finds no commit running
    // writes all that wait.
    std::mutex queueMutex_;
    std::condition_variable queueWritten_;
    std::vector<PendingScore*> queue_;
    bool writing_ = false;
    // Writers take turns (SQLite would make them anyway) through their
    // transaction and the change of the order after it, so the order takes
    // the commits in the order they were made.
    std::mutex writeMutex_;
    // Held only while the order is read or changed, never across a commit:
    // readers do not wait for a writer's sync to disk.
    std::shared_mutex orderMutex_;
    std::map<BoardName, BoardOrder> orders_;
};

}  // namespace gemfall::server
