#pragma once

#include <string>

namespace gemfall {

// When the card shop's offer is drawn again, from the stored moment it was
// drawn and the game settings' refresh time, robust against settings and
// clocks that would break a countdown: the wait always lies between 1 s
// and the refresh time.
class CardShopTimer {
public:
    struct Wait {
        // The offer is due for a new draw now.
        bool redraw = false;
        // Seconds from now until the next draw, 1 to the refresh time.
        int seconds = 1;
    };

    // The refresh time in force: one of 0 or below counts as 1 second.
    static int Lifetime(int refreshTime);
    // `drawnAt` and `now` are whole seconds of the wall clock. An empty
    // offer, one whose time is up, and one drawn "later than now" (the clock
    // was set back) are drawn again, then wait a whole refresh time.
    static Wait Next(int drawnAt, int refreshTime, int now, bool offerEmpty);
    // "HH:MM:SS", each two digits at least; hours run on past a day.
    static std::string Clock(int seconds);
};

}  // namespace gemfall
