#pragma once

#include <optional>
#include <string_view>

namespace gemfall {

class SceneManager;

// Index of the developer's showcase scene (`gemfall --showcase`).
inline constexpr int kShowcaseScene = 2;
// The showcase of the match HUD over an arena.
inline constexpr std::string_view kHudShowcase = "hud";

// Registers the builders of the game's scenes: 0 the start-up scene, 1 the
// main scene, and as the showcase scene the one named (see
// LaunchOptions::showcase: "" every kind of thing drawn, "town", "arena",
// "arenaN", "hud").
void RegisterScenes(SceneManager& scenes, std::string_view showcase = "");

// The stage a showcase name asks for: "town" 0, "arena" 1, "arenaN" N (N > 0);
// nothing for any other name ("" is the showcase of everything drawn).
std::optional<int> ShowcaseStage(std::string_view showcase);

}  // namespace gemfall
