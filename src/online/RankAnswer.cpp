/*
 * Cuts a ranking server's answer into fields and turns them into integers, a rank with its score,
 * or a page of entries. The constructor only splits; the Read methods then check the number of
 * fields and each value, and hand out results only when the whole answer holds. The fields are
 * views into the body, so its text must outlive the object.
 */
#include "online/RankAnswer.h"

#include <charconv>

#include "platform/store/Base64.h"
#include "platform/ui/Utf8.h"

namespace gemfall {

namespace {

// The country is the last two characters of the 12-character user key.
constexpr std::size_t kCountryAt = 10;

// Besides the two control ranges and DEL this takes U+2028 and U+2029, which break a line and
// would split a name shown on one.
bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// The name as shown: every code point that is not UTF-8 or is a control
// character becomes U+FFFD.
std::string ShownName(std::string_view bytes) {
    std::string shown;
    std::size_t index = 0;
    while (index < bytes.size()) {
        // Next moves `index` past what it read, which is what ends the loop. "A", a line feed and
        // "B" come out as "A", U+FFFD and "B".
        char32_t codePoint = Utf8::Next(bytes, index);
        if (IsControl(codePoint)) {
            codePoint = Utf8::kReplacement;
        }
        Utf8::Append(shown, codePoint);
    }
    return shown;
}

}  // namespace

RankAnswer::RankAnswer(std::string_view body) {
    if (body.ends_with("\r\n")) {
        body.remove_suffix(2);
    } else if (body.ends_with("\n")) {
        body.remove_suffix(1);
    }
    // Without this return an empty body would give one empty field, and empty() would be false.
    if (body.empty()) {
        return;
    }
    while (true) {
        const std::size_t split = body.find('&');
        // Empty fields count: "1&&5" gives "1", "" and "5", and a trailing "&" adds an empty last
        // one. At the last field `split` is npos and the rest is taken.
        fields_.push_back(body.substr(0, split));
        if (split == std::string_view::npos) {
            break;
        }
        body.remove_prefix(split + 1);
    }
}

std::optional<int> RankAnswer::Int(std::size_t index) const {
    if (index >= fields_.size()) {
        return std::nullopt;
    }
    const std::string_view field = fields_[index];
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up: "12a" stops at the "a" and is refused, as are a leading
    // space or "+" and a number too large for int. "-5" reads.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

bool RankAnswer::ReadRankAndScore(int& rank, int& score, std::string& why) const {
    const std::optional<int> readRank = Int(1);
    const std::optional<int> readScore = Int(2);
    // Int gives none for a missing field, so reading before the size check is fine. The outputs
    // are untouched on failure.
    if (size() != 3 || !readRank || !readScore) {
        why = "a rank and a score were expected";
        return false;
    }
    rank = *readRank;
    score = *readScore;
    return true;
}

bool RankAnswer::ReadPage(VantorRankInfo& page, std::string& why) const {
    const std::optional<int> current = Int(1);
    const std::optional<int> last = Int(2);
    const std::optional<int> count = Int(3);
    if (!current || !last || !count || *current < 0 || *last < 0 || *count < 0) {
        why = "the page, the last page and the count do not read";
        return false;
    }
    // A count of 2 needs 4 + 3 * 2 = 10 fields. Checked before the reserve, so a huge count cannot
    // ask for memory its answer does not back up.
    if (size() != 4 + 3 * static_cast<std::size_t>(*count)) {
        why = "the count " + std::to_string(*count) + " does not fit the " +
              std::to_string(size()) + " fields";
        return false;
    }
    std::vector<VantorRankUserInfo> entries;
    entries.reserve(static_cast<std::size_t>(*count));
    for (int j = 0; j < *count; ++j) {
        const std::size_t at = 4 + 3 * static_cast<std::size_t>(j);
        const std::optional<int> rank = Int(at + 1);
        const std::optional<int> score = Int(at + 2);
        if (!rank || !score || *rank < 1 || *score < 0) {
            why = "entry " + std::to_string(j) + " has no rank and score";
            return false;
        }
        std::optional<VantorRankUserInfo> entry = ReadEntry(Field(at), *rank, *score, why);
        if (!entry) {
            why = "entry " + std::to_string(j) + ": " + why;
            return false;
        }
        entries.push_back(std::move(*entry));
    }
    page.pageCurrent = *current;
    page.pageMax = *last;
    page.rankUserList = std::move(entries);
    return true;
}

std::optional<VantorRankUserInfo> RankAnswer::ReadEntry(std::string_view identity, int rank,
                                                        int score, std::string& why) {
    // This length is what makes the cuts below, and the two country characters, valid to read.
    if (identity.size() < kUserKeyLength) {
        why = "the identity is shorter than a user key";
        return std::nullopt;
    }
    const std::optional<std::string> name = Base64::Decode(identity.substr(kUserKeyLength));
    if (!name) {
        why = "the name is not Base64";
        return std::nullopt;
    }
    VantorRankUserInfo entry;
    entry.UserKey = identity;
    entry.UserName = ShownName(*name);
    const std::string_view country = identity.substr(kCountryAt, 2);
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    // Anything but two capitals leaves the country unset; the entry still counts.
    if (isCapital(country[0]) && isCapital(country[1])) {
        entry.CountryCode = country;
    }
    entry.Rank = rank;
    entry.Score = score;
    return entry;
}

}  // namespace gemfall
