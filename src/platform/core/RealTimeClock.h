#pragma once

#include <chrono>

#include "platform/core/FrameClock.h"

namespace gemfall {

// Windowed clock: measures real frame times on the monotonic clock. With a
// frame limit it sleeps so that frames start no faster than the limit, for
// drivers (and Xvfb) that ignore the swap interval.
class RealTimeClock final : public FrameClock {
public:
    // `framesPerSecond` 0 runs unlimited.
    explicit RealTimeClock(int framesPerSecond);
    double NextFrameDelta() override;
    void SetFrameLimit(int framesPerSecond);
    void SetTargetFrameRate(int framesPerSecond) override;

private:
    using Clock = std::chrono::steady_clock;
    // Frames start no more often than the longer of these.
    Clock::duration period_{};
    Clock::duration limitPeriod_{};
    Clock::duration targetPeriod_{};
    Clock::time_point last_;
    Clock::time_point nextStart_;
    bool first_ = true;
};

}  // namespace gemfall
