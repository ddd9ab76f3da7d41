#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// The desktop's analytics service: every event the game reports becomes one
// line of JSON in `analytics.jsonl` of the logs folder,
//   {"time": "2026-12-23T03:00:00.250Z", "name": "...", "parameters": {...}}
// with "value" after them only when the event carries a number to sum, and a
// line "Analytics: <name> k=v ..." in the game's log.
//
// Each line goes to the file in one write on a descriptor opened for
// appending, so a line is either whole in the file or missing; a file whose
// last line was cut short (a power cut) gets a line break before the next
// event. A folder or file that cannot be written costs one error line and the
// events' file copy; the game goes on. Before Open, and after Close, events go
// to the game's log alone. Main thread only.
class AnalyticsLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Text keys to text values, in key order.
    using Parameters = std::map<std::string, std::string>;

    // Events from now on go to `folder`/analytics.jsonl, opened at the first
    // event. Closes a file opened before.
    static void Open(const std::filesystem::path& folder);
    static void Close();
    static std::filesystem::path filePath();

    static void Write(std::string_view name, std::optional<double> valueToSum,
                      const Parameters& parameters);
};

}  // namespace gemfall
