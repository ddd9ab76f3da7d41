#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/RankRecords.h"

namespace gemfall {

// Reads the ranking server's answers: one line of "&"-separated fields, the
// first a status code, integers in decimal. One trailing line break is
// allowed. A field that does not read leaves the answer malformed, with the
// reason in `why` (never the answer's text: it may hold others' names or a
// secret).
class RankAnswer {
public:
    // A ranking identity: the ten-character user key, then the two-letter
    // country.
    static constexpr std::size_t kUserKeyLength = 12;

    explicit RankAnswer(std::string_view body);

    // No fields at all (an empty body).
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    std::string_view Field(std::size_t index) const { return fields_[index]; }
    // The field as an integer; none when it is missing or not a whole
    // decimal number in range.
    std::optional<int> Int(std::size_t index) const;
    // The status code; none when it does not read.
    std::optional<int> Status() const { return empty() ? std::nullopt : Int(0); }

    // The fields after the status as two integers (rank and score).
    bool ReadRankAndScore(int& rank, int& score, std::string& why) const;
    // The fields after the status as a page: page, last page, count, then
    // count entries of identity, rank and score, each entry sound. Filled
    // into `page` only when the whole answer reads.
    bool ReadPage(VantorRankInfo& page, std::string& why) const;
    // One entry from its identity: the 12-character user key (its
    // characters 10 and 11 the country) and the Base64 of the name. A name
    // that is not UTF-8 or holds control characters has them replaced with
    // U+FFFD, so that nothing a server sends can steer how it is shown.
    static std::optional<VantorRankUserInfo> ReadEntry(std::string_view identity, int rank,
                                                       int score, std::string& why);

private:
    std::vector<std::string_view> fields_;
};

}  // namespace gemfall
