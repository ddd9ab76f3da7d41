/*
 * Keeps boards and device secrets in Redis and turns its replies into the store's types. The
 * methods borrow a pooled connection, run a command or script on keys built by BoardKey or
 * SecretKey, and check a reply's type before reading it; Seed instead pipelines many runs of the
 * submit script. Ranking happens inside the Lua scripts, which share a board's keys, so a change
 * to the member format or the key order must be made in each script and argument list that relies
 * on it.
 */
#include "RedisRankStore.h"

#include <hiredis.h>

#include <stdexcept>

#include "RedisConnection.h"

namespace gemfall::server {

namespace {

// KEYS: order, member, name, seq. ARGV: user key, identity, score.
// A better score takes a new reach number; an equal or lower one keeps the
// entry where it stands. Answers the rank and the best score.
constexpr const char* kSubmitScript = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
local best = tonumber(ARGV[3])
if member then
  local old = -tonumber(redis.call('ZSCORE', KEYS[1], member))
  if best > old then
    redis.call('ZREM', KEYS[1], member)
    member = false
  else
    best = old
  end
end
if not member then
  member = string.format('%016x', redis.call('INCR', KEYS[4])) .. ARGV[1]
  redis.call('ZADD', KEYS[1], -best, member)
  redis.call('HSET', KEYS[2], ARGV[1], member)
end
redis.call('HSET', KEYS[3], ARGV[1], ARGV[2])
return {redis.call('ZRANK', KEYS[1], member) + 1, best}
)lua";

// KEYS: order, member. ARGV: user key. Nil for a player with no entry.
constexpr const char* kRankScript = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then
  return false
end
return {redis.call('ZRANK', KEYS[1], member) + 1, -tonumber(redis.call('ZSCORE', KEYS[1], member))}
)lua";

// KEYS: order, name. ARGV: first and last index. Answers the board's size,
// then identity and score of each entry.
constexpr const char* kPageScript = R"lua(
local members = redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[2], 'WITHSCORES')
local out = {redis.call('ZCARD', KEYS[1])}
for i = 1, #members, 2 do
  out[#out + 1] = redis.call('HGET', KEYS[2], string.sub(members[i], 17)) or ''
  out[#out + 1] = -tonumber(members[i + 1])
end
return out
)lua";

// KEYS: member and name hash of each board in turn. ARGV: user key,
// identity. Answers how many boards hold the key.
constexpr const char* kRenameScript = R"lua(
local renamed = 0
for i = 1, #KEYS, 2 do
  if redis.call('HEXISTS', KEYS[i], ARGV[1]) == 1 then
    redis.call('HSET', KEYS[i + 1], ARGV[1], ARGV[2])
    renamed = renamed + 1
  end
end
return renamed
)lua";

std::string BoardKey(const std::string& game, const std::string& board, const char* part) {
    return "rank:" + game + ":" + board + ":" + part;
}

// One hash serves the whole game, so a key registers once, not once for each board.
std::string SecretKey(const std::string& game) {
    return "rank:" + game + ":secret";
}

// The submit script's key count, keys and arguments.
std::vector<std::string> SubmitArguments(const std::string& game, const std::string& board,
                                         const std::string& userKey, const std::string& identity,
                                         std::int64_t score) {
    // The leading 4 is the key count that EVAL and EVALSHA expect. The order below fixes what the
    // script sees as KEYS[1] to KEYS[4] and ARGV[1] to ARGV[3].
    return {"4",
            BoardKey(game, board, "order"),
            BoardKey(game, board, "member"),
            BoardKey(game, board, "name"),
            BoardKey(game, board, "seq"),
            userKey,
            identity,
            std::to_string(score)};
}

std::int64_t Integer(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_INTEGER) {
        throw std::runtime_error("redis: unexpected reply");
    }
    return reply->integer;
}

// Reads the pair of rank and best score that the submit and rank scripts return. Redis converts
// Lua numbers to integer replies, so Integer fits both elements.
RankPosition Position(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) {
        throw std::runtime_error("redis: unexpected reply");
    }
    return {Integer(reply->element[0]), Integer(reply->element[1])};
}

}  // namespace

// Connects the whole pool up front, so an unreachable Redis makes the constructor throw instead of
// a later request.
RedisRankStore::RedisRankStore(const std::string& host, int port, int connections)
    : submitScript_(kSubmitScript),
      rankScript_(kRankScript),
      pageScript_(kPageScript),
      renameScript_(kRenameScript) {
    for (int i = 0; i < connections; ++i) {
        pool_.Add(std::make_unique<RedisConnection>(host, port));
    }
}

// Defined here because the header only forward-declares RedisConnection, and destroying the pool
// needs the complete type.
RedisRankStore::~RedisRankStore() = default;

Registration RedisRankStore::RegisterKey(const std::string& game, const std::string& userKey,
                                         const std::string& secretHash) {
    auto connection = pool_.Borrow();
    // HSETNX writes only when the field is absent and answers 1 then, otherwise 0. Of two
    // registrations racing for one key a single one wins, and the stored hash is never replaced.
    const RedisReply reply = connection->Command({"HSETNX", SecretKey(game), userKey, secretHash});
    return Integer(reply.get()) == 1 ? Registration::added : Registration::alreadyRegistered;
}

std::optional<std::string> RedisRankStore::GetSecretHash(const std::string& game,
                                                         const std::string& userKey) {
    auto connection = pool_.Borrow();
    const RedisReply reply = connection->Command({"HGET", SecretKey(game), userKey});
    if (reply->type != REDIS_REPLY_STRING) {
        return std::nullopt;
    }
    return std::string(reply->str, reply->len);
}

RankPosition RedisRankStore::SubmitScore(const std::string& game, const std::string& board,
                                         const std::string& userKey, const std::string& identity,
                                         std::int64_t score) {
    auto connection = pool_.Borrow();
    // A player whose best is 500 and who sends 700 is removed and added again with score -700 and
    // a new reach number. Sending 300 instead leaves the entry in place and answers 500 with its
    // rank, though the shown identity is updated in either case.
    const RedisReply reply =
        connection->Eval(submitScript_, SubmitArguments(game, board, userKey, identity, score));
    return Position(reply.get());
}

std::optional<RankPosition> RedisRankStore::GetRank(const std::string& game,
                                                    const std::string& board,
                                                    const std::string& userKey) {
    auto connection = pool_.Borrow();
    const RedisReply reply = connection->Eval(
        rankScript_,
        {"2", BoardKey(game, board, "order"), BoardKey(game, board, "member"), userKey});
    // The script's `false` arrives as nil: the player has no entry, which is not an error.
    if (reply->type == REDIS_REPLY_NIL) {
        return std::nullopt;
    }
    return Position(reply.get());
}

RankPage RedisRankStore::GetPage(const std::string& game, const std::string& board,
                                 std::int64_t offset, int count) {
    auto connection = pool_.Borrow();
    // ZRANGE includes both ends, so offset 20 and count 20 ask for indexes 20 to 39. The count
    // must be at least 1: with offset 0, a count of 0 would give last index -1, which Redis reads
    // as the end of the board.
    const RedisReply reply = connection->Eval(
        pageScript_, {"2", BoardKey(game, board, "order"), BoardKey(game, board, "name"),
                      std::to_string(offset), std::to_string(offset + count - 1)});
    // The board's size plus two elements for each entry makes an odd number. A page past the end
    // holds the size alone and leaves `entries` empty.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements % 2 != 1) {
        throw std::runtime_error("redis: unexpected reply");
    }
    RankPage page;
    page.total = Integer(reply->element[0]);
    for (std::size_t i = 1; i + 1 < reply->elements; i += 2) {
        const redisReply* identity = reply->element[i];
        if (identity->type != REDIS_REPLY_STRING) {
            throw std::runtime_error("redis: unexpected reply");
        }
        // The rank follows from the position: with offset 20 and two entries already read, the
        // next one has rank 23.
        const auto rank = offset + static_cast<std::int64_t>(page.entries.size()) + 1;
        page.entries.push_back(
            {std::string(identity->str, identity->len), rank, Integer(reply->element[i + 1])});
    }
    return page;
}

bool RedisRankStore::Rename(const std::string& game, const std::vector<std::string>& boards,
                            const std::string& userKey, const std::string& identity) {
    // Each board brings two keys, so three boards give "6". With no boards the count is "0", the
    // script's loop does not run and the result is false.
    std::vector<std::string> arguments{std::to_string(boards.size() * 2)};
    for (const std::string& board : boards) {
        arguments.push_back(BoardKey(game, board, "member"));
        arguments.push_back(BoardKey(game, board, "name"));
    }
    arguments.push_back(userKey);
    arguments.push_back(identity);
    auto connection = pool_.Borrow();
    return Integer(connection->Eval(renameScript_, arguments).get()) > 0;
}

// Runs the submit script for each entry, so equal scores rank in the order given, and a user key
// already on the board keeps its better score. If a batch throws, entries already submitted stay;
// seeding the same list again leaves them where they stand.
void RedisRankStore::Seed(const std::string& game, const std::string& board,
                          const std::vector<SeedEntry>& entries) {
    auto connection = pool_.Borrow();
    // Batches keep the memory of queued replies small.
    constexpr std::size_t kBatch = 2000;
    // Each command carries the script's text: a digest Redis did not hold
    // would fail the whole batch.
    std::vector<std::vector<std::string>> batch;
    for (const SeedEntry& entry : entries) {
        std::vector<std::string> command{"EVAL", submitScript_.body()};
        for (std::string& argument :
             SubmitArguments(game, board, entry.userKey, entry.identity, entry.score)) {
            command.push_back(std::move(argument));
        }
        batch.push_back(std::move(command));
        if (batch.size() == kBatch) {
            connection->Pipeline(batch);
            batch.clear();
        }
    }
    // Sends the remainder: 4500 entries go as 2000, 2000 and 500.
    if (!batch.empty()) {
        connection->Pipeline(batch);
    }
}

}  // namespace gemfall::server
