#pragma once

#include "fighter/FighterMath.h"

namespace gemfall {

// Seconds of game time counted by a routine that waits a frame at a time
// (spawn protection, a slow, an item drawn in), in place of a float counter
// and the clock read by hand around every wait.
class Cooldown {
public:
    // Running for `length` seconds from now; 0 for a plain frame clock.
    explicit Cooldown(float length = 0.0f) : last_(fighter::GameClock()), length_(length) {}

    // Counts in the game time since the last tick (or the start); returns it.
    float Tick() {
        const double now = fighter::GameClock();
        const auto step = static_cast<float>(now - last_);
        last_ = now;
        elapsed_ += step;
        return step;
    }

    float elapsed() const { return elapsed_; }
    // The length has been counted.
    bool done() const { return elapsed_ >= length_; }

private:
    double last_;
    float length_;
    float elapsed_ = 0.0f;
};

}  // namespace gemfall
