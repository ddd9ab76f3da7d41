#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace gemfall {

// A failure the stand-in advertising network acts out, so that every path of
// the game's advertising can be tried on the desktop.
enum class AdFailure : std::uint8_t {
    None,
    // Nothing to show: every load ends in "no fill" (as a fill of 0).
    NoFill,
    // Every load ends in "network error".
    Load,
    // Every show fails to display ("show error") and uses the ad up.
    Show,
    // Ads close themselves halfway through, without a reward.
    Close,
};

// How the stand-in advertising network behaves. Read from the build
// settings file's "advertising" / "standIn" object; the command line's
// --ads list goes over it.
struct AdStandInSettings {
    // Chance that a load ends with an ad, 0 to 1.
    float fill = 1.0f;
    float loadSeconds = 1.0f;
    // How long an ad runs: a rewarded one grants its reward after this.
    float lengthSeconds = 15.0f;
    AdFailure failure = AdFailure::None;
    // From Initialize to the "initialised" answer.
    float initializeSeconds = 0.2f;

    // The fill a load draws against: none with the "no fill" failure.
    float effectiveFill() const { return failure == AdFailure::NoFill ? 0.0f : fill; }

    // The settings of a build settings file. A missing file or object keeps
    // the defaults; a bad value is logged, naming the setting, and keeps its
    // default. Other members of the file are not looked at.
    static AdStandInSettings ReadBuildSettings(const std::filesystem::path& file);
    // Applies "key=value,key=value" (keys fill, load, length, fail) over these
    // settings. Returns what is wrong, naming the key or value, or empty when
    // all of it applied; nothing applies when something is wrong.
    std::string ApplyList(std::string_view list);
};

}  // namespace gemfall
