/*
 * Reads the text of a banner list into BannerInfo entries. IsEnabled and Parse both split it with
 * Lines and test the first line with Integer; Parse then fills one entry over three lines and
 * stores it on the third.
 */
#include "online/BannerList.h"

#include <charconv>
#include <string>

namespace gemfall {
namespace {

// The lines of the text split at LF, each without its CRs.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= yields a last line even for an empty text, so callers may use lines.front()
    // unchecked. "1\n" gives "1" and an empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number that fits: "1 ", "+1", "1a" and an overflow all give none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool BannerList::IsEnabled(std::string_view text) {
    const std::vector<std::string> lines = Lines(text);
    return Integer(lines.front()) == 1;
}

std::optional<std::vector<BannerInfo>> BannerList::Parse(std::string_view text) {
    const std::vector<std::string> lines = Lines(text);
    if (Integer(lines.front()) != 1) {
        return std::nullopt;
    }
    std::vector<BannerInfo> banners;
    BannerInfo entry;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            continue;
        }
        switch ((i - 1) % 3) {
            case 0: {
                const std::optional<int> type = Integer(line);
                if (!type) {
                    return std::nullopt;
                }
                // Starts afresh, so an empty address line after this one leaves url empty and the
                // entry is dropped, not given the previous banner's address.
                entry = BannerInfo{};
                entry.bannerType = *type;
                break;
            }
            case 1:
                entry.url = line;
                break;
            default:
                entry.productID = line;
                // Beyond kMaxEntries entries are dropped, but their type lines are still checked
                // and can still fail the list.
                if ((entry.bannerType == 1 || entry.bannerType == 2) && !entry.url.empty() &&
                    banners.size() < kMaxEntries) {
                    banners.push_back(entry);
                }
                break;
        }
    }
    return banners;
}

}  // namespace gemfall
