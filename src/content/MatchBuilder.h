#pragma once

namespace gemfall {

class GamePlayManager;

// The match of the main scene: the match controller with its bot container,
// the player's fighter, the fighter templates, footprints, the target marker,
// the protection look and the skill catalogue.
class MatchBuilder {
public:
    // Builds into the scene being built; call before the stage list, which
    // gives the same match its item templates.
    static GamePlayManager& BuildMatch();
    // The follow camera, the touch controls and the sun.
    static void BuildView();
};

}  // namespace gemfall
