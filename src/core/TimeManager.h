#pragma once

#include <cstdint>

#include "core/SceneSingleton.h"
#include "platform/core/WallClock.h"

namespace gemfall {

// The game's two clocks. The wall clock counts whole seconds since 1 January
// 2019 00:00 local time and stamps everything stored in the profile; the game
// clocks are running sums of frame times, unscaled and scaled, by which timed
// routines measure how much time really passed.
class TimeManager final : public SceneSingleton<TimeManager> {
public:
    // Wall-clock seconds since the epoch, local time on both ends.
    int GetCurrentTime() const;
    // Day number since the epoch (local).
    int GetCurrentDay() const;
    // Day number of the current UTC date against the same epoch date.
    int GetCurrentDayUTC() const;
    // Local day of the week, Sunday = 0 .. Saturday = 6.
    int GetCurrentDayofWeek() const;
    // Seconds until the next local midnight (86400 at midnight itself).
    int GetNextDayRemainTime() const;

    float GetGameTime() const { return gameTime; }
    float GetScaledGameTime() const { return scaledGameTime; }
    // Wall-clock seconds spent in the background the last time.
    double GetPausedTime() const { return pausedTime; }

    // Seconds from the epoch to a clock-face time.
    static std::int64_t EpochSeconds(const CivilTime& clockFace);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TimeManager>(*this);
    }

protected:
    // Its own wake-up: it starts the unscaled clock and does not register; the
    // first lookup finds it.
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Unscaled game clock (seconds).
    float gameTime = 0.0f;
    // Scaled game clock: stands still while time is scaled to 0.
    float scaledGameTime = 0.0f;
    // Wall-clock seconds when the application last went to the background.
    double pauseTime = 0.0;
    double pausedTime = 0.0;
};

}  // namespace gemfall
