#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveSpriteColor.h"

namespace gemfall::test {
namespace {

class TweenCurveTest : public EngineTest {
protected:
    TweenCurveSpriteColor& MakeTween(bool withSprite = true) {
        GameObject& object = GameObject::Create("Decal");
        if (withSprite) {
            sprite = &object.AddComponent<SpriteRenderer>();
            sprite->color = {0.2f, 0.4f, 0.6f, 1.0f};
        }
        auto& tween = object.AddComponent<TweenCurveSpriteColor>();
        tween.From = {0.0f, 0.0f, 0.0f, 1.0f};
        tween.To = {1.0f, 1.0f, 1.0f, 0.0f};
        tween.SetStopCallback([this] { ++stops; });
        return tween;
    }

    SpriteRenderer* sprite = nullptr;
    int stops = 0;
};

TEST_F(TweenCurveTest, AtDoubleSpeedTheDefaultRampEndsOnTheFirstFrameAfterHalfASecond) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.curveSpeed = 2.0f;
    tween.Play(true);
    Step(29);
    EXPECT_TRUE(tween.isPlay());
    EXPECT_NEAR(sprite->color.a, 1.0f - 29.0f / 30.0f, 1e-4f);
    Step(2);
    EXPECT_FALSE(tween.isPlay());
    EXPECT_EQ(stops, 1);
    // The last factor was the curve's held end value.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
    Step(10);
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenCurveTest, ColoursFollowAnOvershootingCurveUnclamped) {
    TweenCurveSpriteColor& tween = MakeTween();
    // Steep start: the curve rises past 1 before it settles on 1.
    tween.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 8.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(tween.animationCurve.Evaluate(0.5f), 1.5f, 1e-5f);
    tween.Play(true);
    Step(30);
    EXPECT_NEAR(sprite->color.r, 1.5f, 0.02f);
}

TEST_F(TweenCurveTest, PlayWithoutOverlayLeavesARunningTweenAloneWithOverlayRestarts) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.Play(true);
    Step(20);
    const float halfway = tween.time;
    tween.Play(false);
    EXPECT_FLOAT_EQ(tween.time, halfway);
    tween.Play(true);
    EXPECT_FLOAT_EQ(tween.time, 0.0f);
    EXPECT_TRUE(tween.isPlay());
    EXPECT_EQ(stops, 0);
}

TEST_F(TweenCurveTest, ATweenWithoutTargetStopsAtOnceAndStillCallsBack) {
    TweenCurveSpriteColor& tween = MakeTween(false);
    tween.Play(true);
    EXPECT_FALSE(tween.isPlay());
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenCurveTest, StoppingAnIdleTweenCallsNothingButStillRollsBack) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.Play(true);
    Step(10);
    tween.Stop(false);
    EXPECT_EQ(stops, 1);
    EXPECT_NE(sprite->color, tween.origin) << "no rollback unless asked";
    tween.Stop(true);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

    tween.rollbackOrigin = true;
    tween.Play(true);
    Step(70);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "rolled back at its end";
}

TEST_F(TweenCurveTest, ARepeatingCurvePlaysUntilStopped) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.animationCurve.wrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(tween.animationCurve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(tween.animationCurve.Evaluate(2.25f), 0.25f, 1e-5f);
    tween.Play(true);
    Step(200);
    EXPECT_TRUE(tween.isPlay());
    EXPECT_EQ(stops, 0);
}

}  // namespace
}  // namespace gemfall::test
