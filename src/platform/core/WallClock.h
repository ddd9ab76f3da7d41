#pragma once

#include <cstdint>

namespace gemfall {

// A calendar date and time of day, as a clock on the wall shows it.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // Sunday = 0 .. Saturday = 6
};

// The device's date and time. Replaceable, so that a test can stand at any
// moment in any time zone.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Whole seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixSeconds() const = 0;
    // That moment as the local clock shows it.
    virtual CivilTime ToLocal(std::int64_t unixSeconds) const = 0;

    CivilTime NowLocal() const { return ToLocal(UnixSeconds()); }
    CivilTime NowUtc() const { return ToUtc(UnixSeconds()); }

    static CivilTime ToUtc(std::int64_t unixSeconds);
    // Days from 1970-01-01 to the date, on the proleptic Gregorian calendar.
    static std::int64_t DaysFromCivil(int year, int month, int day);
    // Seconds from 1970-01-01 00:00 to the civil time, both read off one clock
    // face: no time zone is involved.
    static std::int64_t CivilSeconds(const CivilTime& t);
};

// The system clock and the process's time zone (TZ, /etc/localtime).
class SystemWallClock final : public WallClock {
public:
    std::int64_t UnixSeconds() const override;
    CivilTime ToLocal(std::int64_t unixSeconds) const override;
};

// A clock that stands where it is set, in a zone of fixed offset from UTC.
class ManualWallClock final : public WallClock {
public:
    ManualWallClock(std::int64_t unixSeconds, int utcOffsetSeconds)
        : unixSeconds_(unixSeconds), utcOffsetSeconds_(utcOffsetSeconds) {}

    // Sets the clock so that the local clock face shows `local`.
    void SetLocal(const CivilTime& local) {
        unixSeconds_ = CivilSeconds(local) - utcOffsetSeconds_;
    }
    void SetUnixSeconds(std::int64_t seconds) { unixSeconds_ = seconds; }
    void Advance(std::int64_t seconds) { unixSeconds_ += seconds; }

    std::int64_t UnixSeconds() const override { return unixSeconds_; }
    CivilTime ToLocal(std::int64_t unixSeconds) const override {
        return ToUtc(unixSeconds + utcOffsetSeconds_);
    }

private:
    std::int64_t unixSeconds_;
    int utcOffsetSeconds_;
};

}  // namespace gemfall
