#pragma once

#include <string_view>

namespace gemfall {

class SceneManager;

// Index of the developer's showcase scene (`gemfall --showcase`).
inline constexpr int kShowcaseScene = 2;

// Registers the builders of the game's scenes: 0 the start-up scene, 1 the
// main scene, and as the showcase scene the one named (see
// LaunchOptions::showcase: "" every kind of thing drawn, "town", "arena",
// "arenaN").
void RegisterScenes(SceneManager& scenes, std::string_view showcase = "");

}  // namespace gemfall
