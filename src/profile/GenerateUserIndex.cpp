/*
 * Builds a user key by writing the time since a fixed start, the millisecond and a random number
 * in base 34 and joining the three padded pieces.
 */
#include "profile/GenerateUserIndex.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Random.h"

namespace gemfall {

namespace {

// 2019-01-01 00:00 UTC in seconds since 1970-01-01 00:00 UTC.
constexpr std::int64_t kEpochUnixSeconds = 1546300800;

}  // namespace

std::string GenerateUserIndex::GenAlphabetNumericCode(std::int64_t sn, int fillCount) {
    std::string code;
    std::uint64_t rest = sn > 0 ? static_cast<std::uint64_t>(sn) : 0;
    // Runs at least once, so 0 still yields its digit A.
    do {
        code.push_back(kDigits[rest % kBase]);
        rest /= kBase;
    } while (rest != 0);
    // Digits arrive lowest first, so fill added at the end lands on the left: 34 with fillCount 4
    // goes AB, AB00, 00BA.
    if (static_cast<int>(code.size()) < fillCount) {
        code.append(static_cast<std::size_t>(fillCount) - code.size(), '0');
    }
    std::reverse(code.begin(), code.end());
    return code;
}

std::string GenerateUserIndex::GenRandomUserKey(std::int64_t unixMilliseconds) {
    const std::int64_t milliseconds = unixMilliseconds - kEpochUnixSeconds * 1000;
    const std::int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : 0;
    // The second modulo keeps this within 0..999 before 1970 as well: -1 gives 999.
    const std::int64_t millisecond = ((unixMilliseconds % 1000) + 1000) % 1000;
    return GenAlphabetNumericCode(seconds, 6) + GenAlphabetNumericCode(millisecond, 2) +
           GenAlphabetNumericCode(Random::Range(0, kBase * kBase), 2);
}

std::string GenerateUserIndex::GenRandomUserKey() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return GenRandomUserKey(now.time_since_epoch().count());
}

}  // namespace gemfall
