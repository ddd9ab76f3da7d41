#pragma once

#include <cstdint>
#include <filesystem>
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
};

// The command line, read with CLI11. Either options to run with, or an exit
// code (0 after --help or --version, 2 for a bad command line) with the text
// that explains it already printed.
struct CommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;

    static CommandLine Parse(const std::vector<std::string>& arguments);
};

}  // namespace gemfall
