/*
 * Sends each line to stderr, to an optional log file and to one observer, with all settings in a
 * single process-wide state. Public methods touch that state only under its mutex, and Write lets
 * go of it before calling the observer. Lines reach the file only between a successful OpenFile
 * and CloseFile.
 */
#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

namespace gemfall {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    Log::Level consoleLevel = Log::Level::Info;
    Log::Observer observer;
};

// Built on the first call, so logging also works from the initialisers of other statics.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "?";
}

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below a second: 12345 ms since the epoch gives 345.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    Observer observer;
    {
        std::lock_guard lock(s.mutex);
        // Relies on Level being declared from least to most severe.
        if (level >= s.consoleLevel) {
            // A string_view need not end in a null character, so the length is passed along.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                         text.data());
        }
        if (s.file.is_open()) {
            s.file << Timestamp() << " [" << LevelName(level) << "] " << text << '\n';
            // Flushed line by line, so that a crash of the process does not lose what was logged
            // before it.
            s.file.flush();
        }
        // A copy keeps the function alive if another thread replaces the observer during the call.
        observer = s.observer;
    }
    // Outside the lock, so an observer may log itself.
    if (observer) {
        observer(level, text);
    }
}

bool Log::OpenFile(const std::filesystem::path& folder) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An open stream refuses a second open, so a repeated OpenFile has to close first.
    s.file.close();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto path = folder / "gemfall.log";
    if (std::filesystem::exists(path, error)) {
        // A failed rename is ignored; the old file is then truncated by the open below.
        std::filesystem::rename(path, folder / "gemfall.previous.log", error);
    }
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) {
        std::fprintf(stderr, "[warning] cannot write the log file %s; logging to stderr only\n",
                     path.c_str());
        s.path.clear();
        return false;
    }
    s.path = path;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.path.clear();
}

std::filesystem::path Log::filePath() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void Log::SetConsoleLevel(Level level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

Log::Observer Log::SetObserver(Observer observer) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // After the swap the parameter holds the former observer, ready to return.
    std::swap(s.observer, observer);
    return observer;
}

}  // namespace gemfall
