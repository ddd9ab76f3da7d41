/*
 * Feeds finger, mouse, key and pad input to the on-screen stick and checks the knob, the
 * Horizontal and Vertical output and the place of the base. A press brings the base under the
 * finger, a drag turns the offset from the landing point into output as a share of
 * controllerSize.x, and a lift puts base and knob back at rest. The tests read results straight
 * after Down, MoveTo or Up, but run a Step after changing keys or the pad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "ControlsFixture.h"

namespace gemfall::test {
namespace {

class MobileInputControllerTest : public ControlsTest {};

TEST_F(MobileInputControllerTest, StartsFromTheLaidOutBaseAndLogsItsTravel) {
    // Must exist before StartMatch, because the size line checked below is logged during the
    // start.
    LogCapture log;
    StartMatch();
    // Base 240 wide: half of it, times 0.8.
    EXPECT_NEAR(Stick().controllerSize.x, 96.0f, kEps);
    EXPECT_NEAR(Stick().controllerSize.y, 96.0f, kEps);
    EXPECT_TRUE(log.Contains("Controller Size (96, 96)"));
    EXPECT_EQ(Stick().InitPos, Stick().WorldPosition(Base()));
    // The touch area is the bottom left of the screen.
    EXPECT_NEAR(Stick().boundary.x, 0.0f, kEps);
    EXPECT_NEAR(Stick().boundary.z, 0.0f, kEps);
    // The x limits sit in x and y, the y limits in z and w. The upper limits must lie beyond
    // InitPos, or the resting base would be outside its own touch area.
    EXPECT_GT(Stick().boundary.y, Stick().InitPos.x);
    EXPECT_GT(Stick().boundary.w, Stick().InitPos.y);
}

// The mouse and a finger go through the same pointer events.
TEST_F(MobileInputControllerTest, DragTwiceTheTravelLeavesTheKnobOnTheRimAtFullStrength) {
    StartMatch();
    const float radius = Stick().controllerSize.x;
    // dir must have length 1: it serves both as the drag direction and as the expected Horizontal
    // and Vertical.
    struct Case {
        int pointer;
        glm::vec2 dir;
    };
    const Case cases[] = {
        {Pointer::kMouseId, {0.0f, 1.0f}},
        {Pointer::kMouseId, {-1.0f, 0.0f}},
        {3, glm::normalize(glm::vec2(1.0f, -1.0f))},
        {4, glm::normalize(glm::vec2(0.3f, 0.9f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pointer " << c.pointer << " dir " << c.dir.x << "," << c.dir.y);
        // Landing off the centre makes the jump of the base visible; a press on the centre would
        // pass without one.
        const glm::vec2 landing = BaseScreen() + glm::vec2(30.0f, -20.0f);
        Down(landing, c.pointer);
        // The base jumped under the finger.
        EXPECT_NEAR(glm::length(Stick().WorldPosition(Base()) - landing), 0.0f, kEps);
        // With a radius of 96 the finger goes 192 from the landing point. The knob stops at 96,
        // the output at length 1, and dragOver keeps the remaining 96 along dir.
        const glm::vec2 far = landing + c.dir * radius * 2.0f;
        MoveTo(far, c.pointer);
        EXPECT_NEAR(glm::length(KnobOffset()), radius, kEps);
        EXPECT_NEAR(glm::length(Stick().PointPosition), 1.0f, kEps);
        EXPECT_NEAR(Stick().Horizontal, c.dir.x, kEps);
        EXPECT_NEAR(Stick().Vertical, c.dir.y, kEps);
        EXPECT_NEAR(glm::length(glm::vec2(Stick().dragOver) - c.dir * radius), 0.0f, kEps);
        // The pointer that pressed must also lift, which frees the stick for the next case. Rest
        // is compared exactly, so no drift may build up over repeated drags.
        Up(far, c.pointer);
        EXPECT_EQ(Stick().WorldPosition(Base()), Stick().InitPos);
        EXPECT_EQ(KnobOffset(), glm::vec2(0.0f));
        EXPECT_EQ(Stick().Horizontal, 0.0f);
        EXPECT_EQ(Stick().Vertical, 0.0f);
    }
}

TEST_F(MobileInputControllerTest, ASecondFingerNeitherStealsNorReleasesTheStick) {
    StartMatch();
    const glm::vec2 landing = BaseScreen();
    Down(landing, 1);
    MoveTo(landing + glm::vec2(0.0f, 48.0f), 1);
    Down(landing + glm::vec2(150.0f, 0.0f), 2);
    // If pointer 2 were tracked, this would drive Horizontal to 1. Pointer 1 still holds 48 of 96
    // upwards, so Vertical stays 0.5.
    MoveTo(landing + glm::vec2(250.0f, 0.0f), 2);
    Up(landing + glm::vec2(250.0f, 0.0f), 2);
    EXPECT_NEAR(Stick().Vertical, 0.5f, kEps);
    EXPECT_NEAR(Stick().Horizontal, 0.0f, kEps);
    Up(landing + glm::vec2(0.0f, 48.0f), 1);
    EXPECT_EQ(Stick().Vertical, 0.0f);
}

TEST_F(MobileInputControllerTest, LiftingAlwaysRecentresAndReportsTheDrag) {
    StartMatch();
    std::vector<glm::vec2> finished;
    Stick().SetFinishDragEvent([&](glm::vec2 d) { finished.push_back(d); });
    const glm::vec2 landing = BaseScreen() + glm::vec2(-25.0f, 15.0f);
    Down(landing);
    MoveTo(landing + glm::vec2(48.0f, 0.0f));
    // The touch mode stops tracking the finger mid-drag; the lift still
    // puts everything back.
    controller_->OnSelectTouchMode();
    // The handler is given again after the mode change, yet one entry is expected after the lift:
    // one report per lift, not one per registration.
    Stick().SetFinishDragEvent([&](glm::vec2 d) { finished.push_back(d); });
    // Tracking would give 90 / 96 = 0.94. The output keeps 48 / 96 = 0.5 from before the mode
    // change, and that is also the value the lift reports.
    MoveTo(landing + glm::vec2(90.0f, 0.0f));
    EXPECT_NEAR(Stick().Horizontal, 0.5f, kEps);
    Up(landing + glm::vec2(90.0f, 0.0f));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(finished[0].x, 0.5f, kEps);
    EXPECT_NEAR(finished[0].y, 0.0f, kEps);
    EXPECT_EQ(Stick().WorldPosition(Base()), Stick().InitPos);
    EXPECT_EQ(KnobOffset(), glm::vec2(0.0f));
    EXPECT_EQ(Stick().PointPosition, glm::vec2(0.0f));
    // A further frame must not bring the old deflection back.
    Step();
    EXPECT_EQ(Stick().Horizontal, 0.0f);
    // Untracked: a new touch neither moves the base nor the output.
    Down(BaseScreen() + glm::vec2(40.0f, 40.0f));
    MoveTo(BaseScreen() + glm::vec2(120.0f, 40.0f));
    EXPECT_EQ(Stick().WorldPosition(Base()), Stick().InitPos);
    EXPECT_EQ(Stick().Horizontal, 0.0f);
    Up(BaseScreen() + glm::vec2(120.0f, 40.0f));
    // The lift of an untracked touch reports as well, so the count goes to two.
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(MobileInputControllerTest, DragAdjustTrailsAFingerPastTheRimOnce) {
    StartMatch();
    Stick().dragAdjust = true;
    const float radius = Stick().controllerSize.x;
    const glm::vec2 landing = BaseScreen();
    Down(landing);
    // The finger ends 2.5 x 96 = 240 from the landing point, so the overshoot is 144 and the base
    // follows by that much.
    const glm::vec2 far = landing + glm::vec2(radius * 2.5f, 0.0f);
    MoveTo(far);
    // The base moved by the overshoot: the finger is on the rim again.
    const glm::vec2 base = Stick().WorldPosition(Base());
    EXPECT_NEAR(base.x, landing.x + radius * 1.5f, kEps);
    EXPECT_EQ(glm::vec2(Stick().startBackgroundPosition), base);
    EXPECT_NEAR(Stick().KnobWorldPosition().x, far.x, kEps);
    // Held still, the base stays with the finger.
    Step(10);
    // No new drag event came in those ten frames. Applying the same overshoot on every frame would
    // push the base 144 further each time.
    EXPECT_NEAR(Stick().WorldPosition(Base()).x, base.x, kEps);
    EXPECT_NEAR(Stick().Horizontal, 1.0f, kEps);
    Up(far);
    EXPECT_EQ(Stick().WorldPosition(Base()), Stick().InitPos);
}

TEST_F(MobileInputControllerTest, KeysAndAControllerStickMoveTheKnobLikeAFinger) {
    StartMatch();
    const float radius = Stick().controllerSize.x;
    // Two keys at right angles add up to (1, 1), which is scaled to length 1, so a diagonal is no
    // stronger than a straight push.
    const float d = std::sqrt(0.5f);
    struct Case {
        std::vector<Key> keys;
        std::optional<glm::vec2> pad;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{Key::W}, std::nullopt, {0.0f, 1.0f}},
        {{Key::Down}, std::nullopt, {0.0f, -1.0f}},
        {{Key::A}, std::nullopt, {-1.0f, 0.0f}},
        {{Key::Right}, std::nullopt, {1.0f, 0.0f}},
        {{Key::W, Key::D}, std::nullopt, {d, d}},
        {{Key::Up, Key::Left}, std::nullopt, {-d, d}},
        {{}, glm::vec2(d, d), {d, d}},
        {{}, glm::vec2(0.0f, 1.0f), {0.0f, 1.0f}},
        {{}, glm::vec2(0.3f, -0.4f), {0.3f, -0.4f}},
        // Keys win over a resting thumb on the pad.
        {{Key::S}, glm::vec2(0.5f, 0.5f), {0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected.x << "," << c.expected.y);
        // The lambda holds its own copy of the case, so it does not matter when the queued change
        // is applied.
        Queue([c](InputState& in) {
            for (Key k : c.keys) {
                in.SetKey(k, true);
            }
            in.controllerStick = c.pad.value_or(glm::vec2(0.0f));
        });
        Step();
        EXPECT_NEAR(Stick().Horizontal, c.expected.x, kEps);
        EXPECT_NEAR(Stick().Vertical, c.expected.y, kEps);
        // A partly pushed pad stick is not stretched to full length: (0.3, -0.4) puts the knob at
        // (28.8, -38.4).
        EXPECT_NEAR(glm::length(KnobOffset() - c.expected * radius), 0.0f, kEps);
        // Keys and pad are reset here, or they would leak into the next case.
        Queue([c](InputState& in) {
            for (Key k : c.keys) {
                in.SetKey(k, false);
            }
            in.controllerStick = glm::vec2(0.0f);
        });
        Step();
        EXPECT_EQ(Stick().Horizontal, 0.0f);
        EXPECT_EQ(Stick().Vertical, 0.0f);
        EXPECT_EQ(KnobOffset(), glm::vec2(0.0f));
    }
}

TEST_F(MobileInputControllerTest, AFingerOverridesTheKeysWhileItHoldsTheStick) {
    StartMatch();
    // D stays down for the whole test, so key and finger compete until the lift.
    Hold(Key::D, true);
    Step();
    EXPECT_NEAR(Stick().Horizontal, 1.0f, kEps);
    const glm::vec2 landing = BaseScreen();
    Down(landing);
    MoveTo(landing + glm::vec2(0.0f, 48.0f));
    EXPECT_NEAR(Stick().Horizontal, 0.0f, kEps);
    EXPECT_NEAR(Stick().Vertical, 0.5f, kEps);
    Up(landing + glm::vec2(0.0f, 48.0f));
    // The keys take over again once the finger is gone.
    Step();
    EXPECT_NEAR(Stick().Horizontal, 1.0f, kEps);
}

TEST_F(MobileInputControllerTest, CoordinatesScaleTheStickVectorForTheHint) {
    StartMatch();
    Stick().PointPosition = {0.3f, 0.4f};
    // Coordinate gives 0.3 x 96 x 1.5 = 43.2 for x. CoordinateNormal first scales (0.3, 0.4), of
    // length 0.5, to (0.6, 0.8), which gives 86.4 and 115.2.
    const glm::vec3 hint = Stick().Coordinate();
    EXPECT_NEAR(hint.x, 0.3f * 96.0f * 1.5f, kEps);
    EXPECT_NEAR(hint.y, 0.4f * 96.0f * 1.5f, kEps);
    EXPECT_EQ(hint.z, 0.0f);
    const glm::vec3 unit = Stick().CoordinateNormal();
    EXPECT_NEAR(unit.x, 0.6f * 96.0f * 1.5f, kEps);
    EXPECT_NEAR(unit.y, 0.8f * 96.0f * 1.5f, kEps);
    // A zero vector has no direction to normalise, so zero has to come back and not the NaN of a
    // division by zero.
    Stick().PointPosition = glm::vec2(0.0f);
    EXPECT_EQ(Stick().CoordinateNormal(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace gemfall::test
