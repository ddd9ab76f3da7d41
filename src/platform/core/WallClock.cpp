/*
 * Converts between Unix seconds and calendar fields. DaysFromCivil and ToUtc undo each other on a
 * shifted calendar whose years start in March, which puts the leap day last, in 400-year eras of
 * equal length. Local time leaves the zone rules to the C library.
 */
#include "platform/core/WallClock.h"

#include <ctime>

namespace gemfall {

namespace {

// Division in C++ rounds towards zero, this rounds down: second -1 falls on day -1, at 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// Howard Hinnant's days_from_civil.
std::int64_t WallClock::DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // March is 0; January and February are 10 and 11 of the year before.
    const std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before the month: March 0, April 31, May 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::int64_t WallClock::CivilSeconds(const CivilTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime WallClock::ToUtc(std::int64_t unixSeconds) {
    const std::int64_t days = FloorDiv(unixSeconds, 86400);
    const std::int64_t secondsOfDay = unixSeconds - days * 86400;
    // Inverse of DaysFromCivil (civil_from_days).
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe first, so a leap year's last day does not spill into the next
    // year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime t;
    t.year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(secondsOfDay / 3600);
    t.minute = static_cast<int>(secondsOfDay % 3600 / 60);
    t.second = static_cast<int>(secondsOfDay % 60);
    // 1970-01-01 was a Thursday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);
    return t;
}

std::int64_t SystemWallClock::UnixSeconds() const {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return static_cast<std::int64_t>(now.tv_sec);
}

CivilTime SystemWallClock::ToLocal(std::int64_t unixSeconds) const {
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // Writes into `local`, not into a buffer shared between calls.
    localtime_r(&seconds, &local);
    CivilTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second shows as :60; keep the arithmetic within the minute.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.dayOfWeek = local.tm_wday;
    return t;
}

}  // namespace gemfall
