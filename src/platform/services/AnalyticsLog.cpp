#include "platform/services/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace gemfall {

namespace {

struct AnalyticsState {
    // Empty: events go to the game's log alone.
    std::filesystem::path folder;
    // -1 until the first event opens the file (and after a failed open).
    int file = -1;
    // The file's last line is cut short: the next line starts with a break.
    bool lineOpen = false;
    // The one error line of this folder has been written.
    bool failureTold = false;
};

AnalyticsState& Analytics() {
    static AnalyticsState state;
    return state;
}

// The moment in UTC, to the millisecond: 2026-12-23T03:00:00.250Z.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string JsonLine(std::string_view name, std::optional<double> valueToSum,
                     const AnalyticsLog::Parameters& parameters) {
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["name"] = name;
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        line["parameters"][key] = value;
    }
    if (valueToSum) {
        line["value"] = *valueToSum;
    }
    // Bytes that are not UTF-8 become U+FFFD rather than losing the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

std::string LogLine(std::string_view name, std::optional<double> valueToSum,
                    const AnalyticsLog::Parameters& parameters) {
    std::ostringstream text;
    text << "Analytics: " << name;
    if (valueToSum) {
        text << " (" << *valueToSum << ")";
    }
    for (const auto& [key, value] : parameters) {
        text << ' ' << key << '=' << value;
    }
    return std::move(text).str();
}

void TellFailure(AnalyticsState& s, const char* what, int error) {
    if (s.failureTold) {
        return;
    }
    s.failureTold = true;
    Log::Error("Analytics: cannot ", what, " ", (s.folder / AnalyticsLog::kFileName).string(), ": ",
               std::strerror(error), "; events go to the log only");
}

bool OpenFile(AnalyticsState& s) {
    std::error_code ignored;
    std::filesystem::create_directories(s.folder, ignored);
    const std::filesystem::path path = s.folder / AnalyticsLog::kFileName;
    // Read as well as written: the last byte tells whether a line was left open.
    const int file = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        TellFailure(s, "open", errno);
        return false;
    }
    // A line cut short by an earlier run must not run into the next event.
    struct stat status {};
    char last = '\n';
    if (::fstat(file, &status) == 0 && status.st_size > 0) {
        if (::pread(file, &last, 1, status.st_size - 1) != 1) {
            last = '\n';
        }
    }
    s.lineOpen = last != '\n';
    s.file = file;
    return true;
}

}  // namespace

void AnalyticsLog::Open(const std::filesystem::path& folder) {
    Close();
    Analytics().folder = folder;
}

void AnalyticsLog::Close() {
    AnalyticsState& s = Analytics();
    if (s.file >= 0) {
        ::close(s.file);
    }
    s = AnalyticsState{};
}

std::filesystem::path AnalyticsLog::filePath() {
    const AnalyticsState& s = Analytics();
    return s.folder.empty() ? std::filesystem::path() : s.folder / kFileName;
}

void AnalyticsLog::Write(std::string_view name, std::optional<double> valueToSum,
                         const Parameters& parameters) {
    Log::Info(LogLine(name, valueToSum, parameters));
    AnalyticsState& s = Analytics();
    if (s.folder.empty() || (s.file < 0 && !OpenFile(s))) {
        return;
    }
    std::string line = JsonLine(name, valueToSum, parameters);
    if (s.lineOpen) {
        line.insert(line.begin(), '\n');
    }
    // One write: with O_APPEND the line lands whole at the end, or (a full
    // disk) a piece of it does and the next line starts afresh.
    ssize_t written;
    do {
        written = ::write(s.file, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line.size())) {
        s.lineOpen = false;
        return;
    }
    if (written > 0) {
        s.lineOpen = true;
    }
    TellFailure(s, "write", written < 0 ? errno : ENOSPC);
}

}  // namespace gemfall
