#pragma once

#include <filesystem>

#include "app/CommandLine.h"

namespace gemfall {

// One run of the game: folders and log, the engine with its clock, the
// scenes, the frame loop until the frames run out or the player quits.
// Returns the process exit code.
int RunGame(const LaunchOptions& options, const std::filesystem::path& executable);

}  // namespace gemfall
