/*
 * Decides under one mutex whether an address may make another request, keeping a counting window
 * for each address in a shared table.
 */
#include "RateLimiter.h"

namespace gemfall::server {

RateLimiter::Verdict RateLimiter::Check(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= kSweepSize) {
        std::erase_if(windows_,
                      [&](const auto& entry) { return now - entry.second.start >= window_; });
    }
    Window& window = windows_[address];
    // A count of 0 marks an entry just created, whose start is not yet set.
    if (window.count == 0 || now - window.start >= window_) {
        window = {now, 0, false};
    }
    if (window.count >= limit_) {
        const bool first = !window.refused;
        window.refused = true;
        return first ? Verdict::firstRefusal : Verdict::refused;
    }
    ++window.count;
    return Verdict::allowed;
}

}  // namespace gemfall::server
