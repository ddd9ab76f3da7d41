/*
 * Parses any bytes as a desktop options file and aborts when the parsed options fall outside the
 * ranges checked here, so that a bad value counts as a crash for the fuzzer.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "platform/window/DesktopOptions.h"

namespace gemfall::fuzz {

void DesktopOptions(const std::uint8_t* data, std::size_t size) {
    using Options = gemfall::DesktopOptions;
    const Options options =
        Options::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // Whatever the file says, the game gets options it can open a window with.
    const auto& presets = Options::kUiScalePresets;
    // Both ends of each range pass: a 320 by 240 window and a frame limit of 0 are accepted.
    const bool sound =
        options.windowSize.x >= 320 && options.windowSize.y >= 240 &&
        options.windowSize.x <= 16384 && options.windowSize.y <= 16384 &&
        std::find(presets.begin(), presets.end(), options.uiScale) != presets.end() &&
        options.frameLimit >= 0 && options.frameLimit <= 1000;
    if (!sound) {
        std::abort();
    }
}

}  // namespace gemfall::fuzz
