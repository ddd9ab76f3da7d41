#pragma once

#include <array>
#include <cstddef>

namespace gemfall {

// Who slows the match's clock, and how far. Each reason holds a scale of
// the game's time until it lets go (or, for the timed ones, until enough
// real seconds have passed); the slowest hold sets the clock, and with none
// the match runs at normal speed.
class MatchTimeScale {
public:
    enum class Hold : int {
        // The pause panel is open: the match stands still.
        pause,
        // The player is choosing a skill: the fight goes on slowly.
        skillChoice,
        // A kill stops the fight for a few frames.
        hitStop,
        // The last kill of a step plays slowly.
        finale,
        Count
    };

    // Holds `scale` until Release.
    void Set(Hold hold, float scale);
    // Holds `scale` for `realSeconds` of unscaled time from `now`.
    void SetFor(Hold hold, float scale, float realSeconds, double now);
    void Release(Hold hold);
    void ReleaseAll();
    bool IsHeld(Hold hold) const { return held_[Index(hold)]; }
    // Lets timed holds run out at unscaled time `now` and sets the clock.
    void Update(double now);
    // The scale the clock runs at: the slowest hold's, 1 with none.
    float Current() const;

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Hold::Count);
    static std::size_t Index(Hold hold) { return static_cast<std::size_t>(hold); }
    void Apply();

    std::array<bool, kCount> held_{};
    std::array<float, kCount> scale_{};
    // Unscaled time at which a timed hold ends; negative for none.
    std::array<double, kCount> until_{-1.0, -1.0, -1.0, -1.0};
    // The scale last written to the clock.
    float applied_ = 1.0f;
};

}  // namespace gemfall
