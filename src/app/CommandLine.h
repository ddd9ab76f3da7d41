#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gemfall {

// What the player or a test asked for on the command line.
struct LaunchOptions {
    bool headless = false;
    // Frames to run before quitting; none: until the player quits.
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;
    // Window settings; unset ones come from the desktop options, then the
    // defaults (a 1280x720 window, interface scale 1).
    std::optional<bool> fullscreen;
    std::optional<glm::ivec2> windowSize;
    std::optional<float> uiScale;
    // Write the last frame run as PNG here, then quit.
    std::filesystem::path screenshot;
    // Check the data folder's tables, stage files and config files, report
    // what is wrong, and exit.
    bool checkData = false;
    // Start in a developer's showcase instead of the game: "" the one that
    // shows every kind of thing drawn, "town", "arena" (the first) or
    // "arenaN".
    std::optional<std::string> showcase;
    // Start this stage at once from the lobby (a developer entry).
    std::optional<int> stage;
    // Open the game with this screen or pop-up on top (DeveloperScreen).
    std::string screen;
    // Play the stage headless with the autopilot `matches` times, print what
    // happened (as JSON with `json`) and exit.
    bool simulate = false;
    int matches = 1;
    // With `simulate`: a career from a new profile instead of one stage.
    bool career = false;
    // With `simulate`: the respawn offer is skipped instead of taken.
    bool declineRespawn = false;
    // The bot brain playing for the player; unset: 1 when simulating, none
    // (the player plays) otherwise.
    std::optional<int> autopilot;
    bool json = false;
    // Write the stored profile to this file, or replace it with the one in
    // this file, and exit (with a screen: import, then open it).
    std::filesystem::path exportProfile;
    std::filesystem::path importProfile;
    // The advertising stand-in's settings over those of the build settings
    // file: "key=value,..." (AdStandInSettings::ApplyList).
    std::string ads;
    // The ranking server's base address over the build settings' one.
    std::string rankingServer;
    // The banner list's address over the build settings' one.
    std::string bannerList;
    // The purchase stand-in's settings over those of the build settings
    // file: "key=value,..." (PurchaseStandInSettings::ApplyList).
    std::string purchase;
};

// The command line, read with CLI11. Either options to run with, or an exit
// code (0 after --help or --version, 2 for a bad command line) with the text
// that explains it already printed.
struct CommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;

    static CommandLine Parse(const std::vector<std::string>& arguments);
    // What the options name that `dataFolder` must hold: the stage of
    // --stage, the arena of --showcase arenaN, the brain of --autopilot. The
    // reason, as a person would say it, when one is not there; empty when all
    // are.
    static std::string CheckAgainstData(const LaunchOptions& options,
                                        const std::filesystem::path& dataFolder);
};

}  // namespace gemfall
