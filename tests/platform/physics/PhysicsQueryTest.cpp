/*
 * Checks the static scene queries (raycast, sphere cast and sphere overlap) and the layer name
 * lookup against small scenes of boxes, spheres and a character. The scenes follow one path:
 * objects are created or changed, Step runs the engine, then a query is made and its hit is
 * compared with a distance worked out from the sizes. Boxes are given by centre and full size, so
 * a box at x = 5 of width 1 has its near face at 4.5. A change made to a collider is followed by
 * another Step before it is queried.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace gemfall::test {
namespace {

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, NamedLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // Layer 0 belongs to Default, so these names must map to positive numbers and back again.
    for (const char* name : {"Wall", "Floor", "CharacterNormal", "UI"}) {
        const int layer = LayerMask::NameToLayer(name);
        ASSERT_GT(layer, 0) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(99), "");
    EXPECT_EQ(LayerMask::GetMask({"Wall", "Floor"}),
              LayerMask::Bit(LayerMask::NameToLayer("Wall")) |
                  LayerMask::Bit(LayerMask::NameToLayer("Floor")));
    // The capture has to exist before the lookup that logs. An unknown name adds no bit to the
    // mask and is reported by name.
    const LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"NoSuchLayer"}), 0u);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

// Two walls across the +x ray: one at x = 5 on "Wall", one at x = 10 on "Floor".
TEST_F(PhysicsQueryTest, RaysHonourLayerMasksAndReturnTheClosestHit) {
    MakeBox("Near", {5.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
    MakeBox("Far", {10.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Floor");
    Step();
    struct Case {
        std::uint32_t mask;
        const char* expected;  // null: no hit
        float distance;
    };
    // Distances run to the near face: 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. The Floor mask reaches the
    // far box because the near one, on Wall, no longer blocks the ray.
    const Case cases[] = {
        {LayerMask::kAll, "Near", 4.5f},
        {LayerMask::GetMask({"Wall"}), "Near", 4.5f},
        {LayerMask::GetMask({"Floor"}), "Far", 9.5f},
        {LayerMask::GetMask({"Default", "UI"}), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected != nullptr ? c.expected : "miss");
        RaycastHit hit;
        const bool found =
            Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, c.mask, &hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.gameObject->name(), c.expected);
            EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            // The ray starts at the origin along unit +x, so the x of the hit point equals the
            // distance.
            EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        }
    }
    // The near face is 4.5 away, beyond this length of 4.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f))
        << "no direction";
    // The origin is the centre of the near box, and the Wall mask keeps the far box from answering
    // instead.
    EXPECT_FALSE(Physics::Raycast({5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f,
                                  LayerMask::GetMask({"Wall"})))
        << "a ray from inside a collider does not see it";
}

TEST_F(PhysicsQueryTest, RaysSkipTriggersAndDisabledCollidersAndSeeControllers) {
    BoxCollider& zone = MakeBox("Zone", {3.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f});
    zone.isTrigger = true;
    BoxCollider& off = MakeBox("Off", {4.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f});
    off.SetEnabled(false);
    MakeCharacter("Fighter", {6.0f, -1.0f, 0.0f});
    Step();
    RaycastHit hit;
    // The trigger's face at 2.5 and the disabled box's at 3.5 both lie in front of the fighter, so
    // either would be hit first if it counted. The direction has length 2, yet the distance must
    // come back in world units, 5.5, and not as 2.75 multiples of the direction.
    ASSERT_TRUE(
        Physics::Raycast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 100.0f, LayerMask::kAll, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Fighter");
    EXPECT_NEAR(hit.distance, 5.5f, 0.01f);

    // The switch acts on the next query without a Step, and the zone's face at 2.5 now comes
    // first.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(
        Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, LayerMask::kAll, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
}

TEST_F(PhysicsQueryTest, SphereCastStopsAtTheTouchAndOverlapFindsEachOnce) {
    MakeBox("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({3.0f, 0.0f, 3.0f});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {1.0f, 0.0f, 0.0f}, 100.0f,
                                    LayerMask::kAll, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    // The distance is the travel of the sphere's centre: the face at 4.5 less the radius of 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {1.0f, 0.0f, 0.0f}, 100.0f,
                                     LayerMask::GetMask({"Floor"})));
    // Passing 0.8 m from the ball's centre: a 0.4 m sphere grazes it, a 0.2 m one misses.
    ASSERT_TRUE(Physics::SphereCast({2.2f, 0.0f, 0.0f}, 0.4f, {0.0f, 0.0f, 1.0f}, 10.0f,
                                    LayerMask::kAll, &hit));
    // Contact depends on the sum of the radii: 0.4 + 0.5 = 0.9 exceeds 0.8, while 0.2 + 0.5 = 0.7
    // falls short.
    EXPECT_EQ(hit.gameObject->name(), "Ball");
    EXPECT_FALSE(
        Physics::SphereCast({2.2f, 0.0f, 0.0f}, 0.2f, {0.0f, 0.0f, 1.0f}, 10.0f, LayerMask::kAll));

    std::vector<Collider*> found;
    // The ball's centre is about 1.12 away, under 1 + 0.5. The wall's nearest point, (4.5, 0, 2),
    // is about 0.71 away, under 1.
    EXPECT_EQ(Physics::OverlapSphere({4.0f, 0.0f, 2.5f}, 1.0f, LayerMask::kAll, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({4.0f, 0.0f, 2.5f}, 1.0f, LayerMask::GetMask({"Wall"}), found),
              1);
    // The two earlier results are replaced, not added to.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Wall");
    EXPECT_EQ(Physics::OverlapSphere({-5.0f, 0.0f, 0.0f}, 1.0f, LayerMask::kAll, found), 0);
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsQueryTest, MovedAndResizedCollidersAreSeenWhereTheyAreNow) {
    BoxCollider& box = MakeBox("Door", {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    // The box enters the world at its first place, so the changes below test an update and not a
    // first creation.
    Step();
    box.transform().SetPosition({0.0f, 0.0f, 5.0f});
    box.size = {1.0f, 1.0f, 3.0f};
    Step();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f));
    ASSERT_TRUE(
        Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, LayerMask::kAll, &hit));
    // The new depth of 3 puts the face at 5 - 1.5 = 3.5; the old depth of 1 would give 4.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A parent's move carries a child's collider along.
    GameObject& parent = GameObject::Create("Parent");
    BoxCollider& child = MakeBox("Child", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    child.transform().SetParent(&parent.transform(), false);
    Step();
    parent.transform().SetPosition({0.0f, 0.0f, -4.0f});
    Step();
    ASSERT_TRUE(
        Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 100.0f, LayerMask::kAll, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Child");
    // The child itself was not moved: its face lies at z = -4 + 0.5, and the door at z = 5 is the
    // other way.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, AColliderOfNoSizeIsLoggedAndKeptTiny) {
    const LogCapture log;
    GameObject& flat = GameObject::Create("Flat");
    flat.AddComponent<SphereCollider>().radius = -1.0f;
    Step();
    EXPECT_TRUE(log.Contains("Flat"));
    // The ray passes 1 above the sphere's centre, so a tiny sphere is well clear of it.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 100.0f));
}

TEST_F(PhysicsQueryTest, ACopyOfATemplateHasItsOwnShape) {
    GameObject& prefab = GameObject::Create("Crate");
    prefab.SetActive(false);
    prefab.AddComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
    Step();
    EXPECT_EQ(engine().physics().colliderCount(), 0) << "an inactive template is not in the world";
    GameObject& a = Object::Instantiate(prefab);
    // The copies are switched on one by one while the template stays inactive, which is why the
    // count below is 2 and not 3.
    a.SetActive(true);
    GameObject& b = Object::Instantiate(prefab);
    b.SetActive(true);
    a.transform().SetPosition({5.0f, 0.0f, 0.0f});
    b.transform().SetPosition({-5.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(engine().physics().colliderCount(), 2);
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f));
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 100.0f));
    Object::Destroy(a);
    Step();
    // The count is read after a Step has followed Destroy; one copy is gone and the other still
    // counts.
    EXPECT_EQ(engine().physics().colliderCount(), 1);
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f));
}

}  // namespace
}  // namespace gemfall::test
