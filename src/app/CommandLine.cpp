#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#ifndef GEMFALL_VERSION
#define GEMFALL_VERSION "0.0.0"
#endif

namespace gemfall {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CLI::App app{
        "Gemfall: a 3D arena battle game. Throw, dodge, collect gems, be the last one standing.",
        "gemfall"};
    app.set_version_flag("-v,--version", std::string("gemfall ") + GEMFALL_VERSION);

    LaunchOptions options;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;
    std::string dataDir;
    app.add_flag("--headless", options.headless,
                 "Run without a window or sound, on a fixed step of 1/60 s (for tests and "
                 "simulations)");
    auto* framesOption = app.add_option("--frames", frames, "Run N frames, then quit")
                             ->type_name("N")
                             ->check(CLI::NonNegativeNumber);
    auto* seedOption = app.add_option("--seed", seed,
                                      "Seed of the random generator; the same seed plays the "
                                      "same headless run (default: a fresh seed, logged)")
                           ->type_name("S");
    app.add_option("--data-dir", dataDir,
                   "Keep saves, settings, screenshots and logs under DIR instead of the "
                   "usual XDG folders")
        ->type_name("DIR");

    CommandLine result;
    try {
        // CLI11 takes the arguments last first, without the program name.
        std::vector<std::string> args(arguments.rbegin(), arguments.rend());
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& error) {
        std::cerr << "gemfall: " << error.what() << "\nRun 'gemfall --help' for the options.\n";
        result.exitCode = 2;
        return result;
    }
    if (*framesOption) {
        options.frames = frames;
    }
    if (*seedOption) {
        options.seed = seed;
    }
    options.dataDir = dataDir;
    result.options = options;
    return result;
}

}  // namespace gemfall
