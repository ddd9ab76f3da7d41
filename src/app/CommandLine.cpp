/*
 * Turns the program's arguments into LaunchOptions, or into an exit code when there is nothing to
 * launch. Parse registers the options with CLI11, each with a validator for the form of its text,
 * runs the parser, adds the rules CLI11 cannot express and copies the results over.
 * CheckAgainstData is a separate step that compares the stage, arena and brain numbers with the
 * files of a data folder, which parsing does not do. The helpers at the top are shared: they check
 * numbers and sizes and word the lists in the messages.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "ai/AIConfig.h"
#include "app/SceneBuilders.h"
#include "content/BrainBuilder.h"
#include "content/StageBuilder.h"
#include "data/CSVReader.h"
#include "data/JsonReader.h"
#include "data/TableManager.h"
#include "devtools/ControlsShowcase.h"
#include "devtools/DeveloperScreen.h"
#include "devtools/HudShowcase.h"
#include "online/BannerSettings.h"
#include "online/RankSettings.h"
#include "platform/ads/AdStandInSettings.h"
#include "platform/purchase/PurchaseStandInSettings.h"

#ifndef GEMFALL_VERSION
// Stands in when the build does not define the version, so that --version still has something to
// print.
#define GEMFALL_VERSION "0.0.0"
#endif

namespace gemfall {

namespace {

// The message of --size spells these bounds out as text, 320x240 and 7680x4320, so a change here
// has to be made there too.
constexpr glm::ivec2 kSmallestWindow{320, 240};
constexpr glm::ivec2 kLargestWindow{7680, 4320};

// "WxH" in pixels within the sizes a window can take; none when it is not.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    glm::ivec2 size{0};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // Each number has to fill its side of the x exactly, which the ptr comparisons below check. In
    // "1600x900" the width stops at the x and the height at the end; "1600x900px" fails because
    // the height stops at the p.
    const auto width = std::from_chars(begin, begin + x, size.x);
    const auto height = std::from_chars(begin + x + 1, end, size.y);
    if (width.ec != std::errc() || width.ptr != begin + x || height.ec != std::errc() ||
        height.ptr != end || x == 0) {
        return std::nullopt;
    }
    // Both bounds are allowed themselves. A negative number parses as an int, so it is this range
    // that refuses "-800x600".
    if (size.x < kSmallestWindow.x || size.y < kSmallestWindow.y || size.x > kLargestWindow.x ||
        size.y > kLargestWindow.y) {
        return std::nullopt;
    }
    return size;
}

// A whole number from `least` up that fits T; `what` names what it counts in
// the message a bad value gets, which quotes the value and never the type's
// limits.
template <class T>
CLI::Validator WholeNumber(const std::string& what, T least) {
    // CLI11 takes an empty string from a validator as a pass and other text as the error. The
    // validator sees the raw text before it is converted, so a bad number gets the wording below
    // and not the library's.
    return CLI::Validator(
        [what, least](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // from_chars reports overflow in both directions alike. For an int, 99999999999 is
            // called too large, while -99999999999 drops to the next check, whose message gives
            // the least value allowed.
            if (error == std::errc::result_out_of_range && !text.starts_with('-')) {
                return "'" + text + "' is too large for " + what;
            }
            // Catches text that is no number, text with something left over such as "12abc", and
            // values under the least. For an unsigned T, from_chars takes no minus sign, so "-1"
            // ends here as well.
            if (error != std::errc() || stop != end || value < least) {
                return "expected " + what + ", a whole number " + std::to_string(least) +
                       " or more, got '" + text + "'";
            }
            return {};
        },
        "N", what);
}

// "1 to 5", or "1, 2 and 5" when they do not run on.
std::string Numbers(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        return "none";
    }
    // Holds while each number is one above its neighbour to the left. The list therefore has to
    // come in ascending order: 3, 1, 2 would not count as a run.
    bool run = true;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        run = run && numbers[i] == numbers[i - 1] + 1;
    }
    // A run of two is left to the loop below, so 1 and 2 read "1 and 2" while 1, 2 and 3 read "1
    // to 3".
    if (run && numbers.size() > 2) {
        return std::to_string(numbers.front()) + " to " + std::to_string(numbers.back());
    }
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The separator goes before the number: nothing for the first, " and " for the last, a
        // comma otherwise. For 1, 2 and 5 the text grows as "1", "1, 2", "1, 2 and 5".
        text += (i == 0                    ? ""
                 : i + 1 == numbers.size() ? " and "
                                           : ", ") +
                std::to_string(numbers[i]);
    }
    return text;
}

// Arenas and brains are known here only by how many there are, and are numbered from 1, so a count
// of 3 becomes 1, 2, 3 for Numbers to word. A count of 0 gives an empty list.
std::vector<int> OneTo(int count) {
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

// Gives the first problem found as a message, or an empty string when the numbers fit the data.
// Stage, arena and brain are checked in that order, and the later checks run only while no problem
// has been found.
std::string CommandLine::CheckAgainstData(const LaunchOptions& options,
                                          const std::filesystem::path& dataFolder) {
    // The data folder is a setting of CSVReader as a whole, so it is switched for the checks and
    // put back at the end. That is why the checks collect their message in `why` instead of
    // returning early; a new check has to do the same.
    const std::filesystem::path previousFolder = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(dataFolder);
    // Swallows what the readers report about the stage files and the brain file: this check only
    // needs counts from them and gives one message of its own.
    const JsonReader::Sink quiet = [](const std::string&) {};
    std::string why;
    if (options.stage) {
        TableManager tables;
        int refused = 0;
        // Rows the table refuses are counted, not printed. The count matters only if the stage is
        // not found, as the wanted stage may be in one of those rows; the message then points to
        // --check-data.
        tables.SetProblemSink([&refused](const std::string&) { ++refused; });
        const std::optional<CSVRows> rows = CSVReader::ReadFile(TableManager::kStageListFile);
        tables.FileStageList(rows ? &*rows : nullptr);
        std::vector<int> stages;
        for (const auto& [stageNo, steps] : tables.StageList) {
            stages.push_back(stageNo);
        }
        // Numbers recognises a run only in ascending order, so the stages are sorted before they
        // are worded.
        std::sort(stages.begin(), stages.end());
        if (!tables.StageList.Contains(*options.stage)) {
            why = "--stage " + std::to_string(*options.stage) + ": there is no such stage; the " +
                  "stage table has " + (stages.empty() ? "none" : "stages " + Numbers(stages));
            if (refused > 0) {
                why += " (and rows it cannot take: see gemfall --check-data)";
            }
        }
    }
    // Stays empty without a showcase, or when ShowcaseStage finds no stage in the name. Only a
    // number above 0 is compared with the arena list below.
    const std::optional<int> arena =
        options.showcase ? ShowcaseStage(*options.showcase) : std::nullopt;
    if (why.empty() && arena && *arena > 0) {
        const int arenas = static_cast<int>(StageBuilder::ReadStageFiles(quiet).arenas.size());
        if (*arena > arenas) {
            why = "--showcase " + *options.showcase + ": there is no arena " +
                  std::to_string(*arena) + "; " + std::string(StageBuilder::kStageListFile) +
                  " lists " + (arenas == 0 ? "none" : "arenas " + Numbers(OneTo(arenas)));
        }
    }
    // 0 asks for no brain, so there is nothing to look up and the file is not opened.
    if (why.empty() && options.autopilot && *options.autopilot > 0) {
        JsonReader reader(std::string(AIConfig::kFile), quiet);
        // A file that cannot be read, or whose root is not an object, counts as zero brains. Any
        // brain number above 0 is then refused, with "none" in the message.
        const int brains = reader.ReadFile() && reader.Root().IsObject()
                               ? BrainBuilder::ReadTemplates(reader.Root()).bots
                               : 0;
        if (*options.autopilot > brains) {
            why = "--autopilot " + std::to_string(*options.autopilot) + ": there is no bot " +
                  "brain " + std::to_string(*options.autopilot) + "; " +
                  std::string(AIConfig::kFile) + " has " +
                  (brains == 0 ? "none" : "brains " + Numbers(OneTo(brains))) + " (0: none)";
        }
    }
    CSVReader::SetDataFolder(previousFolder);
    return why;
}

// Ends in one of three ways: options filled in for a launch, exit code 0 after printing the help
// or the version, or exit code 2 after an error. In the last two cases the function returns before
// the options are copied, so the caller has to look at the exit code first.
CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CLI::App app{
        "Gemfall: a 3D arena battle game. Throw, dodge, collect gems, be the last one standing.",
        "gemfall"};
    app.set_version_flag("-v,--version", std::string("gemfall ") + GEMFALL_VERSION);

    // CLI11 keeps references to the variables bound below and writes to them during parse, so they
    // have to live until it is done. Options whose absence means something go through plain locals
    // and are moved to LaunchOptions at the end, only if they were given.
    LaunchOptions options;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;
    std::string dataDir;
    bool fullscreen = false;
    bool windowed = false;
    std::string windowSize;
    float uiScale = 1.0f;
    std::string screenshot;
    app.add_flag("--headless", options.headless,
                 "Run without a window or sound, on a fixed step of 1/60 s (for tests and "
                 "simulations)");
    auto* framesOption = app.add_option("--frames", frames, "Run N frames, then quit")
                             ->type_name("N")
                             ->check(WholeNumber<std::int64_t>("a number of frames", 0));
    auto* seedOption = app.add_option("--seed", seed,
                                      "Seed of the random generator; the same seed plays the "
                                      "same headless run (default: a fresh seed, logged)")
                           ->type_name("S")
                           ->check(WholeNumber<std::uint64_t>("a seed", 0));
    app.add_option("--data-dir", dataDir,
                   "Keep saves, settings, screenshots and logs under DIR instead of the "
                   "usual XDG folders")
        ->type_name("DIR");
    auto* fullscreenOption =
        app.add_flag("-f,--fullscreen", fullscreen, "Borderless fullscreen (Alt+Enter toggles)");
    auto* windowedOption =
        app.add_flag("-w,--windowed", windowed, "In a window")->excludes(fullscreenOption);
    fullscreenOption->excludes(windowedOption);
    auto* sizeOption =
        app.add_option("-s,--size", windowSize, "Window size in pixels, e.g. 1600x900")
            ->type_name("WxH")
            ->check(CLI::Validator(
                [](std::string& text) {
                    // Only checks the form and drops the size; the same function is run again on
                    // the accepted text once parsing is over.
                    return ParseWindowSize(text)
                               ? std::string()
                               : "expected WxH from 320x240 to 7680x4320, got '" + text + "'";
                },
                "WxH", "window size"));
    auto* uiScaleOption =
        app.add_option("--ui-scale", uiScale,
                       "Scale of the interface: 0.75, 1, 1.25, 1.5 or 2 (others take the nearest)")
            ->type_name("X")
            ->check(CLI::Validator(
                [](std::string& text) {
                    float value = 0.0f;
                    const auto [end, error] =
                        std::from_chars(text.data(), text.data() + text.size(), value);
                    // from_chars also reads "inf" and "nan", which isfinite turns away. The end
                    // test refuses trailing text such as "1.5x", and 0 and negative scales fail
                    // the last condition.
                    return error == std::errc() && end == text.data() + text.size() &&
                                   std::isfinite(value) && value > 0.0f
                               ? std::string()
                               : "expected a positive number such as 1.5, got '" + text + "'";
                },
                "X", "interface scale"));
    // Looks the flag up by name, so --headless has to be registered before this line. The handle
    // serves --screenshot, which cannot go with it, and --simulate, which needs it.
    auto* headlessOption = app.get_option("--headless");
    app.add_option("--screenshot", screenshot,
                   "Write the last frame as PNG to FILE and quit (with --frames N: frame N; "
                   "otherwise the first)")
        ->type_name("FILE")
        ->excludes(headlessOption);
    app.add_flag("--check-data", options.checkData,
                 "Check every file of the data folder the game reads (the tables, the stage "
                 "files, the config files), print each problem found and exit (code 0 when all "
                 "is sound, 1 otherwise)");
    std::string showcase;
    // NAME may be left off, so the validator lets an empty text through. Whether a showcase was
    // asked for at all is read later from the option itself, not from the text.
    auto* showcaseOption =
        app.add_option("--showcase", showcase,
                       "Start in a showcase instead of the game: without NAME the one that shows "
                       "every kind of thing the game draws; 'town' the town, 'arena' or "
                       "'arenaN' a fight on that arena; 'controls' the stick and the follow "
                       "camera; 'hud' the match HUD")
            ->type_name("[NAME]")
            ->expected(0, 1)
            ->check(CLI::Validator(
                [](std::string& text) {
                    return text.empty() || text == ControlsShowcase::kName ||
                                   text == HudShowcase::kName || ShowcaseStage(text)
                               ? std::string()
                               : "expected nothing, 'town', 'arena[N]', 'controls' or 'hud', got "
                                 "'" +
                                     text + "'";
                },
                "NAME", "showcase"));

    int stage = 0;
    auto* stageOption =
        app.add_option("--stage", stage,
                       "Start stage N at once from the lobby with the profile's fighter (a "
                       "developer entry); the stage ends back in the lobby")
            ->type_name("N")
            ->check(WholeNumber<int>("a stage number", 1))
            ->excludes(showcaseOption);
    // The needs rules chain: --career needs --simulate, which needs --headless, so a career
    // without --headless is refused. That --simulate also needs a stage or a career is checked
    // after parsing.
    auto* simulateOption =
        app.add_flag("--simulate", options.simulate,
                     "With --headless and --stage (or --career): play the stage with the "
                     "player's fighter driven by a bot brain, print a table of what happened "
                     "and exit (on a new profile of its own, not the player's, unless "
                     "--data-dir names one)")
            ->needs(headlessOption);
    auto* careerOption =
        app.add_flag("--career", options.career,
                     "With --simulate instead of --stage: play a career from a new profile, "
                     "the furthest open stage each match (a lost stage again), and report per "
                     "stage the tries up to the first clear, the clear rate, the fighter's "
                     "level, gold and grade on arrival, the median step and the steps fought "
                     "past the battle area's last shrink. Before each match "
                     "the player opens the chest once its keys are full, picks as many rewards "
                     "as it allows plus one for an advertisement (cards of the fighter played "
                     "first, most first, then the most gold), then upgrades the fighter played "
                     "while gold and cards pay the next level; nothing else is bought. The "
                     "career's clock runs with its game time, from a fixed first day")
            ->needs(simulateOption)
            ->excludes(stageOption);
    app.add_flag("--decline-respawn", options.declineRespawn,
                 "With --simulate: skip the respawn offer, as a player who watches no "
                 "advertisement (by default it is taken, the advertisement watched)")
        ->needs(simulateOption);
    app.add_option("--matches", options.matches,
                   "With --simulate: stages to play (default 1); with --career, the career's "
                   "matches")
        ->type_name("M")
        ->check(WholeNumber<int>("a number of matches", 1))
        ->needs(simulateOption);
    // Written straight into the launch options, where it stays unset if not given. This keeps an
    // explicit 0, no brain, apart from the default, which depends on the mode.
    auto* autopilotOption =
        app.add_option("--autopilot", options.autopilot,
                       "With --stage or --career: the bot brain that fights for the player, by "
                       "its number in the brain list (0: none; default 1 with --simulate, where "
                       "the fighter otherwise stands, and 0 in the window, where a brain fights "
                       "the steps and leaves the town to you)")
            ->type_name("BRAIN")
            ->check(WholeNumber<int>("a brain number", 0));
    app.add_flag("--json", options.json,
                 "With --simulate: print JSON, the same bytes for the same seed and options "
                 "(wall-clock timings go to stderr)")
        ->needs(simulateOption);

    std::string screen;
    auto* screenOption =
        app.add_option(
               "--screen", screen,
               "Open the game with one screen or pop-up on top, for a look or a "
               "screenshot: 'lobby', 'stages' (stage selection), 'nextstep' (between two "
               "steps), 'notice', 'respawn' (the offer to come back), 'rewardad' (the "
               "town's offer), 'gemrestore', 'ad' (a rewarded advertisement), 'result' "
               "(a won stage's result), 'levelup', 'getcharacter', 'rate', 'fighterlevels', "
               "'chest' (the current chest opened), 'ranking' (the season board, from the "
               "ranking server), 'settings', 'nickname', 'fighters' (the fighter "
               "collection), 'shop', 'cardshop', 'purchase' (the store's sheet buying "
               "the first gold product), 'startup' (the logo and the loading bar), "
               "'agreement' (the terms), 'banner' (a full-screen trial banner); on the "
               "profile of --data-dir or --import-profile")
            ->type_name("NAME")
            ->check(CLI::Validator(
                [](std::string& text) {
                    if (DeveloperScreen::IsScreen(text)) {
                        return std::string();
                    }
                    // The names in the message come from the same class that judges the text, so a
                    // screen added to that list shows up here without a change.
                    std::string names;
                    for (const std::string_view name : DeveloperScreen::kNames) {
                        names += (names.empty() ? "'" : ", '") + std::string(name) + "'";
                    }
                    return "expected one of " + names + ", got '" + text + "'";
                },
                "NAME", "screen"))
            ->excludes(showcaseOption)
            ->excludes(stageOption);

    std::string exportProfile;
    std::string importProfile;
    auto* exportOption =
        app.add_option(
               "--export-profile", exportProfile,
               "Write the player's profile to FILE, to carry it to another device, and exit")
            ->type_name("FILE");
    auto* importOption =
        app.add_option(
               "--import-profile", importProfile,
               "Replace the player's profile with the one exported to FILE and exit (a file "
               "that cannot be read changes nothing); with --screen, go on to that screen "
               "on it")
            ->type_name("FILE")
            ->excludes(exportOption);
    // Export stands alone, while import may be combined with --screen, which then opens on the
    // imported profile.
    exportOption->excludes(screenOption);
    exportOption->excludes(importOption);

    app.add_option("--ads", options.ads,
                   "Settings of the desktop's stand-in advertising over those of the build "
                   "settings: a comma-separated list of fill=0..1 (chance a load finds an ad), "
                   "load=SECONDS, length=SECONDS (an ad's length; a rewarded ad rewards after "
                   "it) and fail=none|nofill|load|show|close, e.g. fill=0.5,length=5")
        ->type_name("LIST")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The list is tried on a throwaway settings object, and the text ApplyList returns
                // becomes the option's error if it is not empty. The launch options keep the list
                // as typed, to be applied again where it is used.
                AdStandInSettings settings;
                return settings.ApplyList(text);
            },
            "LIST", "advertising settings"));
    app.add_option("--ranking-server", options.rankingServer,
                   "The ranking server's address (http:// or https://, host and port, e.g. "
                   "http://127.0.0.1:9999/) over the one of the build settings")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](std::string& text) {
                return RankSettings::IsServerAddress(text) ? std::string()
                                                           : "an http:// or https:// address "
                                                             "with a host is needed";
            },
            "URL", "ranking server address"));
    app.add_option("--banner-list", options.bannerList,
                   "The address of the start-up's banner list (http:// or https://) over the "
                   "one of the build settings")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](std::string& text) {
                return BannerSettings::IsWebAddress(text) ? std::string()
                                                          : "an http:// or https:// address "
                                                            "is needed";
            },
            "URL", "banner list address"));

    app.add_option("--purchase", options.purchase,
                   "Settings of the desktop's stand-in store over those of the build settings: "
                   "a comma-separated list of outcome=purchased|cancelled|failed|pending (what "
                   "Buy on its sheet leads to; Cancel always cancels), then=purchased|failed "
                   "(how a pending purchase ends) and delay=SECONDS (until it ends), e.g. "
                   "outcome=pending,delay=5")
        ->type_name("LIST")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Works as for --ads: a trial run on a local object, with the raw text kept in the
                // launch options.
                PurchaseStandInSettings settings;
                return settings.ApplyList(text);
            },
            "LIST", "purchase settings"));

    CommandLine result;
    try {
        // CLI11 takes the arguments last first, without the program name.
        std::vector<std::string> args(arguments.rbegin(), arguments.rend());
        app.parse(args);
        // Either of two options, which CLI11's own rules cannot say.
        if (options.simulate && !*stageOption && !*careerOption) {
            // Thrown by hand inside the try block, so it reaches the ParseError handler below and
            // ends with the same message form and exit code 2 as the library's own errors.
            throw CLI::RequiresError("--simulate", "--stage or --career");
        }
        if (*autopilotOption && !*stageOption && !*careerOption) {
            throw CLI::RequiresError("--autopilot", "--stage or --career");
        }
    } catch (const CLI::CallForHelp&) {
        // CLI11 reports help and version as exceptions that are kinds of ParseError too, so these
        // two handlers have to stay above the general one; otherwise asking for help would count
        // as an error. Both print to standard output, errors to standard error.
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
    options.exportProfile = exportProfile;
    options.importProfile = importProfile;
    // An option handle tests true if the option was on the command line. That keeps --frames 0
    // apart from no --frames at all, and --seed 0 from a run without a seed.
    if (*framesOption) {
        options.frames = frames;
    }
    if (*seedOption) {
        options.seed = seed;
    }
    options.dataDir = dataDir;
    // Left unset when neither flag is given, so the launch options can tell "no wish" from a
    // choice. With -f alone it becomes true, with -w alone false; the two together were refused
    // during parsing.
    if (*fullscreenOption || *windowedOption) {
        options.fullscreen = fullscreen && !windowed;
    }
    if (*sizeOption) {
        options.windowSize = ParseWindowSize(windowSize);
    }
    if (*uiScaleOption) {
        options.uiScale = uiScale;
    }
    options.screenshot = screenshot;
    // A bare --showcase stores an empty name here, which is not the same as leaving the field
    // unset.
    if (*showcaseOption) {
        options.showcase = showcase;
    }
    if (*stageOption) {
        options.stage = stage;
    }
    options.screen = screen;
    result.options = options;
    return result;
}

}  // namespace gemfall
