#pragma once

#include <cstdint>

#include "platform/core/WallClock.h"

namespace gemfall {

// The wall clock of a simulated career: a fixed first day on which the
// career's time passes as its game time does, so that the chests' waits and
// the days of the profile come out the same for the same seed however fast
// the machine plays.
class CareerClock final : public WallClock {
public:
    // 2027-01-03 09:00 UTC, a Sunday morning.
    static constexpr std::int64_t kFirstMoment = 1798966800;

    std::int64_t UnixSeconds() const override;
    // The career plays in UTC.
    CivilTime ToLocal(std::int64_t unixSeconds) const override { return ToUtc(unixSeconds); }
};

}  // namespace gemfall
