#pragma once

#include <memory>
#include <string>

#include "ConnectionPool.h"
#include "RankStore.h"
#include "RedisScript.h"

namespace gemfall::server {

class RedisConnection;

// The scale path: boards as Redis sorted sets, so any number of stateless
// server processes can share one Redis primary. Every change of a board is
// one Lua script, which Redis runs atomically.
//
// Keys, per game and board: "rank:<game>:<board>:order" (sorted set),
// ":member" (hash: user key → its member of the set), ":name" (hash: user
// key → shown identity), ":seq" (counter); "rank:<game>:secret" (hash: user
// key → SHA-256 of its device secret). A member is the 16-hex-digit reach
// number followed by the user key, its score the negated best score. So the
// set's ascending order, which Redis breaks by member bytes, is score
// descending, then the earlier reach, then the user key; and a score stays
// an exact integer (a double holds every integer up to 2^53).
//
// Accepted scores survive a restart when Redis keeps an append-only file;
// with "appendfsync always" they are on disk before the answer.
class RedisRankStore : public RankStore {
public:
    RedisRankStore(const std::string& host, int port, int connections);
    ~RedisRankStore() override;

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
    const RedisScript submitScript_;
    const RedisScript rankScript_;
    const RedisScript pageScript_;
    const RedisScript renameScript_;
    ConnectionPool<RedisConnection> pool_;
};

}  // namespace gemfall::server
