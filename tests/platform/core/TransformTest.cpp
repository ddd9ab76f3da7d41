/*
 * Checks how transforms turn angles into directions and how poses combine down a chain of parents.
 * The axes are +z forward and +x right, with yaw turning forward towards +x. The longest test
 * changes one three-level chain step by step and reads the lowest node before and after each
 * change, so a stale kept pose would show. Poses are compared through ExpectNear, within a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"

namespace gemfall::test {
namespace {

class TransformTest : public EngineTest {};

// The comparison collapses to one bool, so the failure message has to print both vectors itself.
// The tolerance is absolute and applies to each component.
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
    // Right is +x at rest; the turn that takes forward to +x takes it to -z.
    ExpectNear(t.right(), {0, 0, -1});
    // A positive pitch looks down.
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.forward().y, 0.0f);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Transform& t = GameObject::Create("t").transform();
    // These cover negative angles, which come back with 360 added (-10 reads 350), a yaw of more
    // than a full turn (540 is the same as 180) and a pitch close to straight down.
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
        // Euler triples are not unique, so the directions are compared instead. Equal forward and
        // up leave no freedom for right to differ.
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
    // Scale comes first, then rotation, then position: (0,0,1) doubles to (0,0,2), turns to
    // (2,0,0) and moves to (12,0,0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

    // Re-parenting keeps the world pose by default, or the local one when asked.
    child.SetParent(nullptr);
    ExpectNear(child.position(), {12, 0, 0});
    // Without a parent the child has to carry the inherited scale of 2 itself to look the same.
    ExpectNear(child.localScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    // The numbers (12,0,0) stay but now count in the parent's space, so the child's world position
    // changes.
    ExpectNear(child.localPosition(), {12, 0, 0});
}

// The world pose is kept between reads: every change of a node, of any of
// its parents or of where it hangs shows at once in everything below it,
// however often it was read before.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeAbove) {
    Transform& top = GameObject::Create("top").transform();
    Transform& middle = GameObject::Create("middle", &top).transform();
    Transform& leaf = GameObject::Create("leaf", &middle).transform();
    leaf.SetLocalPosition({0, 0, 1});
    Transform& other = GameObject::Create("other").transform();
    other.SetPosition({0, 5, 0});
    struct Case {
        const char* change;
        std::function<void()> make;
        glm::vec3 leafPosition;
        glm::vec3 leafForward;
    };
    // The cases build on each other: each expected pose includes the changes before it, so they
    // can't be reordered or run alone.
    const Case cases[] = {
        {"top moves",
         [&] {
             top.SetPosition({10, 0, 0});
         },
         {10, 0, 1},
         {0, 0, 1}},
        {"top turns",
         [&] {
             top.SetEulerAngles({0, 90, 0});
         },
         {11, 0, 0},
         {1, 0, 0}},
        {"middle grows",
         [&] {
             middle.SetLocalScale({3, 3, 3});
         },
         {13, 0, 0},
         {1, 0, 0}},
        {"middle moves",
         [&] {
             middle.SetLocalPosition({0, 0, 1});
         },
         {14, 0, 0},
         {1, 0, 0}},
        {"middle turns",
         [&] {
             // This cancels the yaw of 90 from top. Middle stands at (11,0,0), and leaf's offset
             // of 3 now points along +z, giving (11,0,3).
             middle.SetLocalEulerAngles({0, -90, 0});
         },
         {11, 0, 3},
         {0, 0, 1}},
        {"leaf moves",
         [&] {
             // Middle's scale of 3 lifts the leaf by 3, not 1.
             leaf.SetLocalPosition({0, 1, 0});
         },
         {11, 3, 0},
         {0, 0, 1}},
        {"middle hangs elsewhere, keeping its place",
         [&] { middle.SetParent(&other); },
         {11, 3, 0},
         {0, 0, 1}},
        {"the new parent moves",
         [&] {
             other.SetPosition({0, 6, 0});
         },
         {11, 4, 0},
         {0, 0, 1}},
        {"middle hangs elsewhere, keeping its local pose",
         [&] { middle.SetParent(&top, false); },
         {10, -2, -11},
         {1, 0, 0}},
    };
    // In the last case middle takes its local (11,-5,0) from under other to top. Top's yaw makes
    // that (0,-5,-11), its position adds 10 on x, and leaf's offset adds 3 on y: (10,-2,-11).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Read before, so that the kept pose is what the change must correct.
        (void)leaf.position();
        (void)leaf.rotation();
        c.make();
        ExpectNear(leaf.position(), c.leafPosition);
        ExpectNear(leaf.forward(), c.leafForward);
        ExpectNear(glm::vec3(leaf.localToWorldMatrix()[3]), c.leafPosition);
    }
    // A copy placed under a parent stands where its local pose puts it there.
    GameObject& copy = Object::Instantiate(leaf.gameObject(), &other);
    // The copy keeps leaf's local (0,1,0). The scale of 3 belonged to middle, so under the
    // unscaled new parent it stands just 1 above.
    ExpectNear(copy.transform().position(), other.position() + glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace gemfall::test
