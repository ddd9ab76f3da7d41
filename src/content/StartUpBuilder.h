#pragma once

namespace gemfall {

class BannerManager;

// The start-up's overlay: the maker's logo with the game's title, the
// loading bar, the terms agreement, the full-screen banner with its close
// button, a load failure with Quit, and the lobby's small video banner; all
// of it kept through the change to the main scene.
class StartUpBuilder {
public:
    static BannerManager& Build();
};

}  // namespace gemfall
