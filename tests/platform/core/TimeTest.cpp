/*
 * Checks the time the engine hands to game code. Headless steps advance it by a fixed sixtieth of
 * a second, the time scale slows scaled time but not unscaled or real time, and a stalled frame is
 * cut to a maximum delta. The last test drives a RealTimeClock on its own, without an engine.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/RealTimeClock.h"
#include "platform/core/Time.h"

namespace gemfall::test {
namespace {

class TimeTest : public EngineTest {};

TEST_F(TimeTest, HeadlessFramesAreFixedStepsScaledByTheTimeScale) {
    EXPECT_EQ(Time::frameCount(), 0);
    Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);

    // Sixty steps at half scale add 0.5 s to the 1.0 s already played: 1.5 s scaled against 2.0 s
    // unscaled.
    Time::SetTimeScale(0.5f);
    Step(60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-5);

    // A negative scale is clamped to zero, so time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A clock that reports a long stall.
class StallClock : public FrameClock {
public:
    double NextFrameDelta() override { return 5.0; }
};

TEST_F(TimeTest, AStalledFrameCountsForAtMostTheMaximumDelta) {
    engine().SetFrameClock(std::make_unique<StallClock>());
    Step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaximumDelta);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9) << "real time still counts it all";
}

TEST(RealTimeClockTest, FirstFrameIsOneNominalFrameThenRealTimes) {
    RealTimeClock clock(60);
    EXPECT_NEAR(clock.NextFrameDelta(), 1.0 / 60.0, 1e-6);
    const double second = clock.NextFrameDelta();
    // The limiter holds the frame to at least most of a 60 Hz period.
    EXPECT_GT(second, 0.0);
}

}  // namespace
}  // namespace gemfall::test
