#include "platform/core/RealTimeClock.h"

#include <algorithm>
#include <thread>

#include "platform/core/Time.h"

namespace gemfall {

RealTimeClock::RealTimeClock(int framesPerSecond) {
    SetFrameLimit(framesPerSecond);
}

namespace {

std::chrono::steady_clock::duration PeriodOf(int framesPerSecond) {
    return framesPerSecond > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(1.0 / framesPerSecond))
                               : std::chrono::steady_clock::duration::zero();
}

}  // namespace

void RealTimeClock::SetFrameLimit(int framesPerSecond) {
    limitPeriod_ = PeriodOf(framesPerSecond);
    period_ = std::max(limitPeriod_, targetPeriod_);
}

void RealTimeClock::SetTargetFrameRate(int framesPerSecond) {
    targetPeriod_ = PeriodOf(framesPerSecond);
    period_ = std::max(limitPeriod_, targetPeriod_);
}

double RealTimeClock::NextFrameDelta() {
    Clock::time_point now = Clock::now();
    if (first_) {
        first_ = false;
        last_ = now;
        nextStart_ = now + period_;
        // Nothing was measured yet: the first frame stands for one nominal frame.
        return period_ > Clock::duration::zero() ? std::chrono::duration<double>(period_).count()
                                                 : Time::kFixedStep;
    }
    if (period_ > Clock::duration::zero()) {
        if (now < nextStart_) {
            std::this_thread::sleep_until(nextStart_);
            now = Clock::now();
        }
        // Schedule from the planned start so the rate holds on average; after a
        // long stall start afresh instead of racing to catch up.
        nextStart_ += period_;
        if (nextStart_ < now) {
            nextStart_ = now + period_;
        }
    }
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

}  // namespace gemfall
