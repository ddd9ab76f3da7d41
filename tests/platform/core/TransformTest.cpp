#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"

namespace gemfall::test {
namespace {

class TransformTest : public EngineTest {};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST_F(TransformTest, YawTurnsForwardTowardsPlusX) {
    struct Case {
        float yaw;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {0, {0, 0, 1}},
        {90, {1, 0, 0}},
        {180, {0, 0, -1}},
        {-90, {-1, 0, 0}},
        {45, {0.70711f, 0, 0.70711f}},
    };
    Transform& t = GameObject::Create("t").transform();
    for (const Case& c : cases) {
        t.SetEulerAngles({0, c.yaw, 0});
        SCOPED_TRACE(c.yaw);
        ExpectNear(t.forward(), c.forward);
    }
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.right(), {0, 0, -1});
    // A positive pitch looks down.
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.forward().y, 0.0f);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Transform& t = GameObject::Create("t").transform();
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 540, 0}, {89, 200, 5}};
    for (const glm::vec3& angles : cases) {
        t.SetLocalEulerAngles(angles);
        const glm::vec3 back = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the angles read back.
        Transform& other = GameObject::Create("o").transform();
        other.SetLocalEulerAngles(back);
        ExpectNear(other.forward(), t.forward());
        ExpectNear(other.up(), t.up());
    }
    t.SetLocalEulerAngles({-10, -20, -30});
    ExpectNear(t.localEulerAngles(), {350, 340, 330});
}

TEST_F(TransformTest, WorldAndLocalFollowTheParent) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

    // Re-parenting keeps the world pose by default, or the local one when asked.
    child.SetParent(nullptr);
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.localScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {12, 0, 0});
}

}  // namespace
}  // namespace gemfall::test
