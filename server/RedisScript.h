#pragma once

#include <string>
#include <string_view>

namespace gemfall::server {

// A Lua script of a store, known to Redis by its SHA-1: a call names the
// digest (EVALSHA) instead of sending the whole text for Redis to read and
// hash again each time. The text goes only when Redis does not hold the
// script, after a restart, a failover or a SCRIPT FLUSH.
class RedisScript {
public:
    explicit RedisScript(std::string body);

    const std::string& body() const { return body_; }
    // Lower-case hex, as Redis names its scripts.
    const std::string& sha() const { return sha_; }

private:
    std::string body_;
    std::string sha_;
};

}  // namespace gemfall::server
