/*
 * Reads and writes the desktop options as key=value text. Load fetches the file and hands its text
 * to Parse, which trims each line, splits it at the first `=` and lets Apply convert and store the
 * value. Bad input costs only its own line: it is logged and parsing goes on, so a DesktopOptions
 * comes back in every case. Save writes the same keys that Apply reads.
 */
#include "platform/window/DesktopOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace gemfall {
namespace {

// Smaller windows cannot show the interface; larger ones are typing errors.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kMaximumSide = 16384;
constexpr int kMaximumFrameLimit = 1000;

// The carriage return is trimmed too, because the file is read in binary and may have Windows line
// ends. The result is a view into `text`, which must outlive it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

template <class Number>
std::optional<Number> ParseOptionNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: `60fps` stops early and is refused, and so is an empty
    // value. from_chars skips no leading spaces, so `1280x 720` fails as a size.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") {
        return true;
    }
    if (text == "false" || text == "0" || text == "no" || text == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<glm::ivec2> ParseSize(std::string_view text) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = ParseOptionNumber<int>(text.substr(0, cross));
    const auto height = ParseOptionNumber<int>(text.substr(cross + 1));
    // Both limits are inclusive: 320x240 passes and 319x240 does not. The null tests come first,
    // so the values are read only when both parsed.
    if (!width || !height || *width < kMinimumWidth || *height < kMinimumHeight ||
        *width > kMaximumSide || *height > kMaximumSide) {
        return std::nullopt;
    }
    return glm::ivec2(*width, *height);
}

// Reads one `key=value`; false when the value does not fit the key.
bool Apply(DesktopOptions& options, std::string_view key, std::string_view value,
           const std::string& file, int lineNumber) {
    if (key == "windowSize") {
        const auto size = ParseSize(value);
        if (size) {
            options.windowSize = *size;
        }
        return size.has_value();
    }
    if (key == "fullscreen") {
        const auto flag = ParseBool(value);
        if (flag) {
            options.fullscreen = *flag;
        }
        return flag.has_value();
    }
    if (key == "uiScale") {
        const auto scale = ParseOptionNumber<float>(value);
        // from_chars also accepts `inf` and `nan` for floats, so the finite test is needed before
        // the nearest step is looked for.
        if (!scale || !std::isfinite(*scale) || *scale <= 0.0f) {
            return false;
        }
        options.uiScale = DesktopOptions::NearestUiScale(*scale);
        // A value between the steps is still usable: 1.3 becomes 1.25 with a warning, and the line
        // is not reported as bad.
        if (options.uiScale != *scale) {
            Log::Warning(file, ":", lineNumber, ": uiScale ", *scale, " is not one of the steps; ",
                         options.uiScale, " is used");
        }
        return true;
    }
    if (key == "frameLimit") {
        const auto limit = ParseOptionNumber<int>(value);
        if (!limit || *limit < 0 || *limit > kMaximumFrameLimit) {
            return false;
        }
        options.frameLimit = *limit;
        return true;
    }
    // Keys of other versions of the game are no fault of this one.
    return true;
}

}  // namespace

float DesktopOptions::NearestUiScale(float scale) {
    float best = kUiScalePresets.front();
    for (const float preset : kUiScalePresets) {
        // The strict comparison keeps the earlier, smaller step on a tie: 1.75 is 0.25 away from
        // both 1.5 and 2, and gives 1.5.
        if (std::abs(preset - scale) < std::abs(best - scale)) {
            best = preset;
        }
    }
    return best;
}

DesktopOptions DesktopOptions::Load(const std::filesystem::path& configFolder) {
    const std::filesystem::path file = configFolder / kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // A missing file is normal and stays silent; only one that exists but cannot be opened is
        // worth a warning. The error_code overload keeps this check from throwing.
        if (std::filesystem::exists(file, error)) {
            Log::Warning("Desktop options ", file, " cannot be read; the defaults are used");
        }
        return DesktopOptions{};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, file.string());
}

DesktopOptions DesktopOptions::Parse(std::string_view text, const std::string& file) {
    DesktopOptions options;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string_view entry = Trim(line);
        // `#` starts a comment only at the front of the trimmed line; after a value it is part of
        // that value.
        if (entry.empty() || entry.front() == '#') {
            continue;
        }
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) {
            Log::Warning(file, ":", lineNumber, ": '", entry,
                         "' is not a key=value line; it is ignored");
            continue;
        }
        const std::string_view key = Trim(entry.substr(0, equals));
        const std::string_view value = Trim(entry.substr(equals + 1));
        // Apply changes `options` only for a usable value, so when a key is repeated the last
        // usable one stays.
        if (!Apply(options, key, value, file, lineNumber)) {
            Log::Warning(file, ":", lineNumber, ": '", entry, "' has an unusable value; ", key,
                         " keeps its default");
        }
    }
    return options;
}

bool DesktopOptions::Save(const std::filesystem::path& configFolder) const {
    std::error_code error;
    // A failure here is not reported by itself; the write below decides the result and supplies
    // the reason.
    std::filesystem::create_directories(configFolder, error);
    const std::filesystem::path file = configFolder / kFileName;

    std::ostringstream text;
    text << "# Gemfall desktop options\n"
         << "windowSize=" << windowSize.x << 'x' << windowSize.y << '\n'
         << "fullscreen=" << (fullscreen ? "true" : "false") << '\n'
         << "uiScale=" << uiScale << '\n'
         << "frameLimit=" << frameLimit << '\n';
    // Calling str() on an rvalue stream lets the text be moved out instead of copied.
    const std::string content = std::move(text).str();

    std::string why;
    if (!AtomicFile::Write(file, content, 0644, &why)) {
        Log::Error("Desktop options could not be saved to ", file, ": ", why);
        return false;
    }
    return true;
}

}  // namespace gemfall
