#include "core/TimeManager.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace gemfall {

namespace {

constexpr std::int64_t kDay = 86400;

const CivilTime kEpoch{2019, 1, 1, 0, 0, 0, 2};

// The results are ints, as stored in the profile; a clock set beyond their
// range saturates instead of wrapping.
int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Whole days, rounding down: a clock set before the epoch gives negative days.
std::int64_t FloorDay(std::int64_t seconds) {
    return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
}

const WallClock& Clock() {
    return Engine::Current().wallClock();
}

}  // namespace

std::int64_t TimeManager::EpochSeconds(const CivilTime& clockFace) {
    return WallClock::CivilSeconds(clockFace) - WallClock::CivilSeconds(kEpoch);
}

int TimeManager::GetCurrentTime() const {
    return Saturate(EpochSeconds(Clock().NowLocal()));
}

int TimeManager::GetCurrentDay() const {
    return Saturate(FloorDay(EpochSeconds(Clock().NowLocal())));
}

int TimeManager::GetCurrentDayUTC() const {
    return Saturate(FloorDay(EpochSeconds(Clock().NowUtc())));
}

int TimeManager::GetCurrentDayofWeek() const {
    return Clock().NowLocal().dayOfWeek;
}

int TimeManager::GetNextDayRemainTime() const {
    const std::int64_t t0 = EpochSeconds(Clock().NowLocal());
    // This moment one day later on the local clock face.
    const std::int64_t t1 = t0 + kDay;
    return Saturate(t1 - t0 - (t1 - FloorDay(t1) * kDay));
}

void TimeManager::Awake() {
    gameTime = Time::unscaledDeltaTime();
}

void TimeManager::Update() {
    gameTime += Time::unscaledDeltaTime();
    scaledGameTime += Time::deltaTime();
}

void TimeManager::OnApplicationPause(bool paused) {
    if (paused) {
        pauseTime = GetCurrentTime();
    } else {
        pausedTime = GetCurrentTime() - pauseTime;
    }
}

}  // namespace gemfall
