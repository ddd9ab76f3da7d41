#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// The advertising package's key and the game's two ad units, set by the
// build under "advertising" in config/BuildSettings.json of the data folder.
// Never logged or shown.
struct AdSettings {
    static constexpr std::string_view kFile = "config/BuildSettings.json";
    static constexpr std::size_t kSdkKeyLength = 86;
    static constexpr std::size_t kAdUnitLength = 16;

    // 86 letters, digits, '-' and '_'.
    std::string sdkKey;
    // 16 lower-case hexadecimal characters each.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // Where the game's own advertisement leads (its store page); optional.
    std::string creativeUrl;

    // Reads the settings of a file; none, with an error line naming the
    // setting that is wrong (never its value), when one is missing or bad.
    // With `problems` the lines go there instead of the log.
    static std::optional<AdSettings> Read(
        const std::filesystem::path& file,
        const std::function<void(const std::string&)>& problems = {});
    // Those of the data folder's file, read on first use; none when they
    // cannot be read (the game then shows no advertisements).
    static const std::optional<AdSettings>& Current();
    // Replaces the settings in use (tools and tests).
    static void Use(std::optional<AdSettings> settings);
};

}  // namespace gemfall
