#pragma once

namespace gemfall {

class SceneManager;

// Index of the developer's showcase scene (`gemfall --showcase`).
inline constexpr int kShowcaseScene = 2;

// Registers the builders of the game's scenes: 0 the start-up scene, 1 the
// main scene, and the showcase.
void RegisterScenes(SceneManager& scenes);

}  // namespace gemfall
