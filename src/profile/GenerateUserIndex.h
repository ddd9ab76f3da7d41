#pragma once

#include <cstdint>
#include <string>

namespace gemfall {

// Compact user keys written in base 34: the digits are the capital letters
// without "O" (A = 0 .. Z = 24) and then 1 .. 9 (25 .. 33), so that neither
// "O" nor "0" is a digit and "0" can fill on the left.
class GenerateUserIndex {
public:
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";
    static constexpr int kBase = 34;

    // `sn` in base 34, most significant digit first, filled on the left with
    // "0" up to `fillCount` characters (a longer number is written in full).
    // A negative `sn` is written as 0.
    static std::string GenAlphabetNumericCode(std::int64_t sn, int fillCount);
    // Ten characters: the seconds since 2019-01-01 00:00 UTC (6), the
    // millisecond of the current second (2) and a random number below 1156
    // (2), for the given moment in milliseconds since 1970 UTC.
    static std::string GenRandomUserKey(std::int64_t unixMilliseconds);
    // The same for now.
    static std::string GenRandomUserKey();
};

}  // namespace gemfall
