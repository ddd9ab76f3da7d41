#pragma once

namespace gemfall {

class SceneManager;

// Registers the builders of the game's scenes: 0 the start-up scene, 1 the
// main scene.
void RegisterScenes(SceneManager& scenes);

}  // namespace gemfall
