#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

class SceneManager;

// Index of the developer's showcase scene (`gemfall --showcase`).
inline constexpr int kShowcaseScene = 2;

// How the main scene starts: the game, or a developer's match of one stage,
// played by the player or simulated.
struct MainSceneOptions {
    std::optional<int> stage;
    bool simulate = false;
    int matches = 1;
    bool career = false;
    bool declineRespawn = false;
    int autopilot = 1;
    bool json = false;
    std::uint64_t seed = 0;
    // A screen put on top once the lobby is up (see DeveloperScreen).
    std::string screen;
    // The user data folder could not be used: the player is told that
    // nothing is saved (see UISaveFailureNotice).
    bool dataFolderUnusable = false;
    // The ranking client and the player's session with the server; off
    // unless asked, so that no simulation or test reaches a server unasked.
    bool ranking = false;
};

// How the start-up scene starts: with the banner list and, on a first
// start, the terms agreement, as a player sees it; both off for runs no
// player watches (headless runs, simulations, developer entries).
struct StartUpOptions {
    bool banners = false;
    bool agreement = false;
};

// Registers the builders of the game's scenes: 0 the start-up scene (as
// `startUp` says), 1 the main scene (as `main` says), and as the showcase scene the one named (see
// LaunchOptions::showcase: "" every kind of thing drawn, "town", "arena",
// "arenaN", "hud", "controls").
void RegisterScenes(SceneManager& scenes, std::string_view showcase = "",
                    const MainSceneOptions& main = {}, const StartUpOptions& startUp = {});

// The stage a showcase name asks for: "town" 0, "arena" 1, "arenaN" N (N > 0);
// nothing for any other name ("" is the showcase of everything drawn).
std::optional<int> ShowcaseStage(std::string_view showcase);

}  // namespace gemfall
