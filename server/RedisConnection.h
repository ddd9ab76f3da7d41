#pragma once

#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace gemfall::server {

class RedisScript;

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// One connection to Redis. Arguments always travel as separate binary-safe
// strings, never spliced into a command text. A connection that broke is
// opened again at the next command.
class RedisConnection {
public:
    RedisConnection(std::string host, int port);
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;
    ~RedisConnection();

    // Throws std::runtime_error on a broken connection or an error reply.
    RedisReply Command(const std::vector<std::string>& arguments);
    // Runs the script on `arguments` (the key count, the keys, then the
    // script's arguments) by its digest, and with its text when Redis does
    // not hold it. Throws as Command does.
    RedisReply Eval(const RedisScript& script, const std::vector<std::string>& arguments);
    // Sends all commands at once, then reads every reply.
    void Pipeline(const std::vector<std::vector<std::string>>& commands);

private:
    void Connect();
    void Drop();
    // The reply, an error reply too; throws on a broken connection.
    RedisReply Send(const std::vector<std::string>& arguments);

    std::string host_;
    int port_;
    redisContext* context_ = nullptr;
};

}  // namespace gemfall::server
