#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gemfall::server {

// Counts requests per address in windows that open with an address's first
// request: a window takes `limit` requests, the rest wait for the next one.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

    // A window's first refusal is told apart, so that a flood is logged once.
    enum class Verdict { allowed, firstRefusal, refused };

    Verdict Check(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
        bool refused = false;
    };

    // Past this many addresses, windows that ran out are dropped, so a flood
    // of addresses cannot grow the table without bound.
    static constexpr std::size_t kSweepSize = 65536;

    const int limit_;
    const std::chrono::seconds window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace gemfall::server
