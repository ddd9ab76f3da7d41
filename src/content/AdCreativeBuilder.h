#pragma once

namespace gemfall {

struct AdCreative;

// The game's own advertisement, the one the desktop's stand-in network
// shows: a picture of an arena strewn with gems, the game's name and words
// in the player's language, leading to the game's store page.
class AdCreativeBuilder {
public:
    static AdCreative Build();
};

}  // namespace gemfall
