#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace gemfall {

// Info, warning and error lines of free text, to stderr and to the log file.
// Safe to call from any thread. Never throws: a log file that cannot be
// written only costs the file copy.
class Log {
public:
    enum class Level { Info, Warning, Error };

    template <class... Parts>
    static void Info(const Parts&... parts) {
        Write(Level::Info, Join(parts...));
    }
    template <class... Parts>
    static void Warning(const Parts&... parts) {
        Write(Level::Warning, Join(parts...));
    }
    template <class... Parts>
    static void Error(const Parts&... parts) {
        Write(Level::Error, Join(parts...));
    }
    static void Write(Level level, std::string_view text);

    // Starts writing to `folder`/gemfall.log; the previous run's file is kept
    // as gemfall.previous.log. Returns false (and says why on stderr) when the
    // file cannot be opened.
    static bool OpenFile(const std::filesystem::path& folder);
    static void CloseFile();
    static std::filesystem::path filePath();

    // Lines below this level are not printed on stderr (the file gets all).
    static void SetConsoleLevel(Level level);

    // Sees every line after it is written; returns the observer it replaced.
    // For tests and an in-game console.
    using Observer = std::function<void(Level, std::string_view)>;
    static Observer SetObserver(Observer observer);

private:
    template <class... Parts>
    static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return std::move(out).str();
    }
};

}  // namespace gemfall
