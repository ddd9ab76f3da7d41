/*
 * Checks when a trail adds a point, when it lets one go and in what order it hands them out. Each
 * test moves the object, steps a frame so that the trail sees the new position, and then reads the
 * points from the oldest at index 0 to the newest. One test lets age remove the points, the other
 * lets a small capacity do it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall::test {
namespace {

class TrailRendererTest : public EngineTest {};

TEST_F(TrailRendererTest, DropsPointsAsItMovesAndForgetsOldOnes) {
    GameObject& object = GameObject::Create("Thrown");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;

    Step();
    EXPECT_EQ(trail.pointCount(), 1);
    Step(3);
    EXPECT_EQ(trail.pointCount(), 1) << "standing still drops no points";
    object.transform().SetPosition({0.05f, 0, 0});
    Step();
    EXPECT_EQ(trail.pointCount(), 1) << "closer than the minimum distance";
    // Each move of 0.2 is beyond the minimum of 0.1, so ten moves add ten points to the one at the
    // start.
    for (int i = 1; i <= 10; ++i) {
        object.transform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(trail.pointCount(), 11);
    EXPECT_EQ(trail.GetPoint(trail.pointCount() - 1).position, glm::vec3(2, 0, 0));
    EXPECT_LT(trail.GetPoint(0).time, trail.GetPoint(1).time) << "oldest first";

    // 40 frames at sixty to the second are about 0.67 s, longer than the 0.5 s a point lasts.
    Step(40);
    ASSERT_EQ(trail.pointCount(), 1) << "the path outlived the trail's time";
    EXPECT_EQ(trail.GetPoint(0).position, glm::vec3(2, 0, 0)) << "only where it stands is left";
    // The object has stood still longer than a point lasts, so the point left must carry a newer
    // time than the one dropped on arrival.
    EXPECT_GT(trail.GetPoint(0).time, Time::time() - trail.time);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestAndClearEmptiesIt) {
    GameObject& object = GameObject::Create("Thrown");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    // Far longer than the test runs, so that only the capacity can remove points.
    trail.time = 100.0f;
    trail.SetCapacity(8);
    for (int i = 0; i < 20; ++i) {
        object.transform().SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    // 20 positions, 0 to 19, pass through 8 places, which leaves 12 to 19.
    ASSERT_EQ(trail.pointCount(), 8);
    EXPECT_EQ(trail.GetPoint(0).position, glm::vec3(12, 0, 0));
    EXPECT_EQ(trail.GetPoint(7).position, glm::vec3(19, 0, 0));

    trail.Clear();
    EXPECT_EQ(trail.pointCount(), 0);
    object.transform().SetPosition({50, 0, 0});
    Step();
    ASSERT_EQ(trail.pointCount(), 1) << "after a teleport the ribbon starts afresh";
    EXPECT_EQ(trail.GetPoint(0).position, glm::vec3(50, 0, 0));

    // The move of 10 is far beyond any minimum distance used here, so only the flag can hold the
    // new point back.
    trail.emitting = false;
    object.transform().SetPosition({60, 0, 0});
    Step();
    EXPECT_EQ(trail.pointCount(), 1) << "not emitting drops nothing";
}

}  // namespace
}  // namespace gemfall::test
