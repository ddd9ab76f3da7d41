#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gemfall::server {

// A player's place on a board. Ranks are 1-based and distinct: score
// descending, equal scores in the order they were first reached, then by
// user key.
struct RankPosition {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

struct RankPageEntry {
    std::string identity;
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

struct RankPage {
    std::int64_t total = 0;  // entries on the whole board
    std::vector<RankPageEntry> entries;
};

// A made-up player for trials.
struct SeedEntry {
    std::string userKey;
    std::string identity;
    std::int64_t score = 0;
};

enum class Registration { added, alreadyRegistered };

// Where boards and device secrets live. Every method is safe to call from
// several threads at once, and a write has reached the store's durable form
// when it returns. Failures of the store throw std::runtime_error.
class RankStore {
public:
    virtual ~RankStore() = default;

    virtual Registration RegisterKey(const std::string& game, const std::string& userKey,
                                     const std::string& secretHash) = 0;
    // None for a key never registered.
    virtual std::optional<std::string> GetSecretHash(const std::string& game,
                                                     const std::string& userKey) = 0;
    // Keeps the player's best; the shown identity becomes `identity`.
    virtual RankPosition SubmitScore(const std::string& game, const std::string& board,
                                     const std::string& userKey, const std::string& identity,
                                     std::int64_t score) = 0;
    virtual std::optional<RankPosition> GetRank(const std::string& game, const std::string& board,
                                                const std::string& userKey) = 0;
    virtual RankPage GetPage(const std::string& game, const std::string& board, std::int64_t offset,
                             int count) = 0;
    // Shows `identity` for the key on each of `boards`; false when the key
    // has an entry on none of them.
    virtual bool Rename(const std::string& game, const std::vector<std::string>& boards,
                        const std::string& userKey, const std::string& identity) = 0;
    // Adds entries in bulk, each reached after those already on the board.
    virtual void Seed(const std::string& game, const std::string& board,
                      const std::vector<SeedEntry>& entries) = 0;
};

}  // namespace gemfall::server
