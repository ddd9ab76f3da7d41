#pragma once

#include <chrono>

namespace gemfall {

// Real milliseconds since it was made, for the start-up timings of the log.
// Never a game clock: the game's time comes from Time.
class Stopwatch {
public:
    int Milliseconds() const {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace gemfall
