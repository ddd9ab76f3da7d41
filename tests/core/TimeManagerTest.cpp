/*
 * Checks two kinds of time that one manager reports. Seconds, day numbers, weekday and the rest of
 * the day come from a wall clock and are computed on the clock's local date, while the two game
 * times add up frame by frame. The fixture replaces the engine's wall clock with one set by hand,
 * so stepping frames moves the game times only and setting the clock moves the wall results only.
 * Time spent in the background is taken from the wall clock between the two pause calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "core/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"

namespace gemfall::test {
namespace {

constexpr int kHour = 3600;
constexpr int kDay = 86400;
// Local-time results must not depend on the zone: every local case runs in
// each of these.
constexpr int kOffsets[] = {0, 9 * kHour, -5 * kHour, 14 * kHour, -12 * kHour, 5 * kHour + 1800};

class TimeManagerTest : public EngineTest {
protected:
    // Starts in UTC+9; tests that depend on the offset put in a clock of their own.
    TimeManagerTest() { UseClock(9 * kHour); }

    // A manual wall clock in a zone of fixed offset, put into the engine.
    ManualWallClock& UseClock(int utcOffsetSeconds) {
        auto clock = std::make_unique<ManualWallClock>(0, utcOffsetSeconds);
        // The raw pointer is taken before ownership moves to the engine. It lets a test go on
        // setting the clock and must follow each replacement, as it does here.
        clock_ = clock.get();
        engine().SetWallClock(std::move(clock));
        return *clock_;
    }

    void SetLocal(int year, int month, int day, int hour, int minute, int second) {
        clock_->SetLocal(CivilTime{year, month, day, hour, minute, second});
    }

    // As the main scene makes it; reached as the game does.
    TimeManager& MakeTimeManager() {
        // The manager does not register as it wakes, so the lookup has to find it. The object must
        // be added first, or the lookup would create one of its own.
        GameObject::Create("TimeManager").AddComponent<TimeManager>();
        TimeManager* found = TimeManager::instance();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    ManualWallClock* clock_ = nullptr;
};

TEST_F(TimeManagerTest, IsFoundByTheFirstLookup) {
    GameObject& object = GameObject::Create("TimeManager");
    TimeManager& made = object.AddComponent<TimeManager>();
    EXPECT_FALSE(TimeManager::IsInstance()) << "its own wake-up does not register";
    EXPECT_EQ(TimeManager::instance(), &made);
    EXPECT_TRUE(TimeManager::IsInstance());
    // A single root shows that the lookup did not add a second object.
    EXPECT_EQ(engine().scenes().roots().size(), 1u) << "found, not created";
}

TEST_F(TimeManagerTest, WallClockSecondsAndDaysCountFromTheLocalEpoch) {
    struct Case {
        CivilTime local;
        int time;
        int day;
    };
    // Day 0 begins at local midnight on 1 January 2019. For 2 January at 13:00:01 that is 86400 +
    // 46800 + 1 = 133201 seconds on day 1; for 1 March 2020 it is 365 + 31 + 29 = 425 days.
    const Case cases[] = {
        {{2019, 1, 1, 0, 0, 0}, 0, 0},
        {{2019, 1, 1, 0, 0, 59}, 59, 0},
        {{2019, 1, 1, 23, 59, 59}, 86399, 0},
        {{2019, 1, 2, 0, 0, 0}, 86400, 1},
        {{2019, 1, 2, 13, 0, 1}, 86400 + 13 * kHour + 1, 1},
        {{2020, 1, 1, 0, 0, 0}, 365 * kDay, 365},
        // 2020 is a leap year.
        {{2020, 3, 1, 0, 0, 0}, 425 * kDay, 425},
    };
    TimeManager& times = MakeTimeManager();
    for (const int offset : kOffsets) {
        UseClock(offset);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "offset " << offset << ", " << c.local.year << "-" << c.local.month
                         << "-" << c.local.day << " " << c.local.hour << ":" << c.local.minute
                         << ":" << c.local.second);
            // The same local date is set under each offset, so the expected numbers need no
            // correction for the zone.
            clock_->SetLocal(c.local);
            EXPECT_EQ(times.GetCurrentTime(), c.time);
            EXPECT_EQ(times.GetCurrentDay(), c.day);
        }
    }
}

TEST_F(TimeManagerTest, NextDayRemainTimeCountsToTheNextLocalMidnight) {
    struct Case {
        int hour, minute, second;
        int remain;
    };
    // At 23:59:30 the day is 86370 seconds old, which leaves 30. At midnight itself a whole day
    // remains: the result is 86400 and not 0.
    const Case cases[] = {
        {23, 59, 30, 30}, {23, 59, 59, 1}, {0, 0, 0, 86400}, {0, 0, 1, 86399}, {12, 0, 0, 43200},
    };
    TimeManager& times = MakeTimeManager();
    for (const int offset : kOffsets) {
        UseClock(offset);
        // Day 31 makes the next midnight fall in another month.
        for (const int day : {1, 2, 31}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << ", day " << day << " "
                                                << c.hour << ":" << c.minute << ":" << c.second);
                SetLocal(2019, 1, day, c.hour, c.minute, c.second);
                EXPECT_EQ(times.GetNextDayRemainTime(), c.remain);
            }
        }
    }
}

TEST_F(TimeManagerTest, TheUtcDayDiffersFromTheLocalDayWhenTheOffsetCrossesMidnight) {
    struct Case {
        int offset;
        CivilTime local;
        int localDay;
        int utcDay;
    };
    // The pairs around the turn of the UTC day differ by one second: at UTC+9, 08:59:59 local is
    // 23:59:59 UTC on the day before, and 09:00:00 is already the new UTC day.
    const Case cases[] = {
        // 01:00 in UTC+9 on 2 January is 16:00 on 1 January in UTC.
        {9 * kHour, {2019, 1, 2, 1, 0, 0}, 1, 0},
        {9 * kHour, {2019, 1, 2, 8, 59, 59}, 1, 0},
        {9 * kHour, {2019, 1, 2, 9, 0, 0}, 1, 1},
        // 20:00 in UTC-5 on 1 January is 01:00 on 2 January in UTC.
        {-5 * kHour, {2019, 1, 1, 20, 0, 0}, 0, 1},
        {-5 * kHour, {2019, 1, 1, 18, 59, 59}, 0, 0},
        {0, {2019, 1, 2, 1, 0, 0}, 1, 1},
        {0, {2019, 1, 1, 23, 59, 59}, 0, 0},
    };
    TimeManager& times = MakeTimeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", day " << c.local.day << " "
                                        << c.local.hour << ":" << c.local.minute);
        // The clock is replaced first, because a time set before that would go to the old one.
        UseClock(c.offset);
        clock_->SetLocal(c.local);
        EXPECT_EQ(times.GetCurrentDay(), c.localDay);
        EXPECT_EQ(times.GetCurrentDayUTC(), c.utcDay);
    }
}

TEST_F(TimeManagerTest, DayOfWeekIsLocalFromSunday0) {
    struct Case {
        int offset;
        CivilTime local;
        int dayOfWeek;
    };
    // 1 January is weekday 2, and 25 December is 358 days later: (2 + 358) % 7 = 3. For 29
    // February 2020, 424 days on, it is (2 + 424) % 7 = 6.
    const Case cases[] = {
        {0, {2019, 1, 1, 0, 0, 0}, 2},  // a Tuesday
        {9 * kHour, {2019, 1, 1, 12, 0, 0}, 2},
        {0, {2019, 1, 5, 23, 59, 59}, 6},
        {0, {2019, 1, 6, 0, 0, 0}, 0},
        {0, {2019, 1, 7, 8, 0, 0}, 1},
        {0, {2019, 12, 25, 8, 0, 0}, 3},
        {0, {2020, 2, 29, 8, 0, 0}, 6},
        // Still Saturday in UTC, already Sunday on the local clock.
        {9 * kHour, {2019, 1, 6, 0, 30, 0}, 0},
        // Already Sunday in UTC, still Saturday on the local clock.
        {-5 * kHour, {2019, 1, 5, 22, 0, 0}, 6},
    };
    TimeManager& times = MakeTimeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", " << c.local.year << "-"
                                        << c.local.month << "-" << c.local.day);
        UseClock(c.offset);
        clock_->SetLocal(c.local);
        EXPECT_EQ(times.GetCurrentDayofWeek(), c.dayOfWeek);
    }
}

TEST_F(TimeManagerTest, ChangingTheWallClockChangesWallResultsAtOnceButNotTheGameClocks) {
    SetLocal(2019, 1, 1, 0, 0, 59);
    TimeManager& times = MakeTimeManager();
    // Gives both game times a value above 0 to compare with. The manual clock does not move with
    // the frames and still reads 59.
    Step(30);
    ASSERT_EQ(times.GetCurrentTime(), 59);
    const float gameTime = times.GetGameTime();
    const float scaledGameTime = times.GetScaledGameTime();

    // The player sets the device a day and an hour forward.
    SetLocal(2019, 1, 2, 1, 0, 59);
    // 59 + 86400 + 3600 = 90059 seconds. At 01:00:59 the day has 82800 - 59 = 82741 seconds left.
    EXPECT_EQ(times.GetCurrentTime(), 59 + kDay + kHour);
    EXPECT_EQ(times.GetCurrentDay(), 1);
    EXPECT_EQ(times.GetNextDayRemainTime(), 23 * kHour - 59);
    // Compared exactly, since no frame has run and nothing may have been added. After a step, sums
    // of floats need a tolerance.
    EXPECT_EQ(times.GetGameTime(), gameTime);
    EXPECT_EQ(times.GetScaledGameTime(), scaledGameTime);

    Step();
    EXPECT_NEAR(times.GetGameTime(), gameTime + Time::kFixedStep, 1e-5f);
    EXPECT_NEAR(times.GetScaledGameTime(), scaledGameTime + Time::kFixedStep, 1e-5f);

    // And back, before the epoch: negative seconds.
    SetLocal(2018, 12, 31, 23, 59, 0);
    EXPECT_EQ(times.GetCurrentTime(), -60);
    // Before the epoch the seconds are negative, but the time to midnight still counts forward
    // from 0 to a day.
    EXPECT_EQ(times.GetNextDayRemainTime(), 60);

    // A different clock altogether.
    auto other = std::make_unique<ManualWallClock>(0, 0);
    // Set while this pointer still owns the clock. The fixture's clock_ is not changed here, so it
    // is not used below.
    other->SetLocal(CivilTime{2019, 1, 3, 0, 0, 5});
    engine().SetWallClock(std::move(other));
    EXPECT_EQ(times.GetCurrentTime(), 2 * kDay + 5);
    EXPECT_NEAR(times.GetGameTime(), gameTime + Time::kFixedStep, 1e-5f);
}

TEST_F(TimeManagerTest, GameTimeSumsFrameTimesFromZeroWhenMadeBeforeTheFirstFrame) {
    TimeManager& times = MakeTimeManager();
    EXPECT_EQ(times.GetGameTime(), 0.0f) << "no frame has run: the wake-up delta is 0";
    EXPECT_EQ(times.GetScaledGameTime(), 0.0f);
    Step(120);
    // 120 frames of 1/60 second make 2 seconds, and both times agree while the scale is left
    // alone.
    EXPECT_NEAR(times.GetGameTime(), 120.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(times.GetScaledGameTime(), 120.0f / 60.0f, 1e-4f);
}

TEST_F(TimeManagerTest, GameTimeStartsFromTheWakeUpFramesUnscaledDelta) {
    Step(5);
    TimeManager& times = MakeTimeManager();
    // The manager wakes after five frames and starts from one frame's delta, 1/60, not from the
    // time already passed. The scaled time starts from 0.
    EXPECT_NEAR(times.GetGameTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(times.GetScaledGameTime(), 0.0f);
    constexpr int kFrames = 90;
    Step(kFrames);
    // The starting delta stays as a lead of one frame: 91/60 seconds against 90/60 after 90 steps.
    EXPECT_NEAR(times.GetGameTime(), (kFrames + 1) / 60.0f, 1e-4f);
    EXPECT_NEAR(times.GetScaledGameTime(), kFrames / 60.0f, 1e-4f);
}

TEST_F(TimeManagerTest, ScaledGameTimeStandsStillWhileTimeIsScaledToZero) {
    TimeManager& times = MakeTimeManager();
    Step(30);
    const float scaled = times.GetScaledGameTime();
    const float unscaled = times.GetGameTime();

    // At scale 0 the 60 frames add nothing to the scaled time, which must stay exactly equal,
    // while the unscaled time gains 1 second.
    Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(times.GetScaledGameTime(), scaled);
    EXPECT_NEAR(times.GetGameTime(), unscaled + 1.0f, 1e-4f);

    // At scale 2, 30 frames last half a second and add 1 second of scaled time. The unscaled time
    // reaches 1 + 0.5 = 1.5 seconds above its saved value.
    Time::SetTimeScale(2.0f);
    Step(30);
    EXPECT_NEAR(times.GetScaledGameTime(), scaled + 1.0f, 1e-4f);
    EXPECT_NEAR(times.GetGameTime(), unscaled + 1.5f, 1e-4f);
}

TEST_F(TimeManagerTest, TimeSpentInTheBackgroundIsMeasuredOnTheWallClock) {
    SetLocal(2019, 3, 10, 22, 0, 0);
    TimeManager& times = MakeTimeManager();
    Step(3);
    EXPECT_EQ(times.GetPausedTime(), 0.0);

    engine().SetApplicationPaused(true);
    // The clock moves between the two calls, so the 125 seconds are the difference between pause
    // and return. No frame runs meanwhile.
    clock_->Advance(125);
    engine().SetApplicationPaused(false);
    EXPECT_EQ(times.GetPausedTime(), 125.0);

    // The last time only, across midnight too.
    Step(3);
    engine().SetApplicationPaused(true);
    // The clock stands at 22:02:05, so two hours carry it into the next day, where a difference of
    // times of day alone would come out wrong.
    clock_->Advance(2 * kHour);
    EXPECT_EQ(times.GetPausedTime(), 125.0) << "measured when it comes back";
    engine().SetApplicationPaused(false);
    // The new pause replaces the old one: 7200, not 125 + 7200.
    EXPECT_EQ(times.GetPausedTime(), 2.0 * kHour);
}

}  // namespace
}  // namespace gemfall::test
