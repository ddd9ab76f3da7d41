/*
 * Checks how a character controller moves through a world of boxes: what stops it, what it slides
 * along, climbs or passes, and when it counts as standing on the ground. Each test builds its
 * scene, runs a Step so that the world is set up, and then calls Move with a displacement in
 * metres, not a speed. The result is read from the transform, isGrounded and the collision flags
 * of the latest Move. Loops destroy their objects at the end of a round, because leftovers would
 * block the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace gemfall::test {
namespace {

class CharacterControllerTest : public PhysicsTest {};

constexpr float kWallThickness = 0.1f;
// The wall's face towards the characters, which start on the -x side.
constexpr float kWallFace = -0.5f * kWallThickness;

// The wall spans x from -0.05 to 0.05 and stands on y = 0. It is 40 m long, so a character sliding
// along it in these tests can't get round its end.
BoxCollider& MakeThinWall() {
    return MakeBox("Wall", {0.0f, 2.0f, 0.0f}, {kWallThickness, 4.0f, 40.0f}, "Wall");
}

TEST_F(CharacterControllerTest, NeverPassesAThinWallAtAnySpeed) {
    MakeThinWall();
    // Metres per frame, up to a hundred times the wall's thickness.
    const float speeds[] = {0.01f, 0.05f, 0.3f, 1.0f, 3.0f, 10.0f};
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        CharacterController& character = MakeCharacter("Runner", {-3.0f, 0.0f, 0.0f});
        Step();
        // Enough frames for 8 m of wanted travel, well past the wall 3 m away: about 800 at 0.01 m
        // a frame, a single one at 10 m.
        const int frames = static_cast<int>(std::ceil(8.0f / speed));
        for (int i = 0; i < frames; ++i) {
            character.Move({speed, 0.0f, 0.0f});
            // Checked straight after Move, before the Step could correct anything. Position is the
            // centre, so the radius is added to get the leading side.
            ASSERT_LE(character.transform().position().x + character.radius, kWallFace + 1e-4f)
                << "frame " << i;
            Step();
        }
        EXPECT_NEAR(character.transform().position().x + character.radius, kWallFace, 0.05f)
            << "it ends pressed against the wall";
        EXPECT_TRUE(Any(character.collisionFlags() & CollisionFlags::Sides));
        Object::DestroyImmediate(character.gameObject());
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallKeepingTheParallelPart) {
    MakeThinWall();
    const float speeds[] = {0.1f, 10.0f};
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        CharacterController& character = MakeCharacter("Slider", {-0.6f, 0.0f, -10.0f});
        Step();
        const float start = character.transform().position().z;
        const int frames = 10;
        for (int i = 0; i < frames; ++i) {
            // The whole displacement is spread over ten frames. At speed 10 each asks for 1 m into
            // the wall and 1 m along it, and just the second part may be carried out.
            character.Move(glm::vec3(speed, 0.0f, speed) * (1.0f / static_cast<float>(frames)));
            Step();
        }
        const glm::vec3 end = character.transform().position();
        EXPECT_LE(end.x + character.radius, kWallFace + 1e-4f);
        // The allowance grows with the distance: 0.012 m for 0.1 m of sliding, 0.21 m for 10 m.
        EXPECT_NEAR(end.z - start, speed, 0.02f * speed + 0.01f);
        Object::DestroyImmediate(character.gameObject());
    }
}

TEST_F(CharacterControllerTest, StaysGroundedWhileWalkingUntilTheFloorEnds) {
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, "Floor");
    CharacterController& character = MakeCharacter("Walker", {0.0f, 0.3f, 0.0f});
    const float gravity = -9.81f;
    const auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The fall is a constant speed here, not an acceleration: 9.81 / 60 is about 0.16 m a
            // frame, so the drop from 0.3 m is over within the first ten frames.
            const float dt = Time::deltaTime();
            character.Move(glm::vec3(2.0f * dt, gravity * dt, 0.0f));
            Step();
        }
    };
    Step();
    walk(10);
    ASSERT_TRUE(character.isGrounded());
    // At rest the feet stay one skin width above the floor instead of touching it.
    EXPECT_NEAR(character.transform().position().y, character.skinWidth, 0.01f);

    // 2 m/s for one second stays on the floor, which ends at x = 5.
    for (int i = 0; i < 60; ++i) {
        walk(1);
        ASSERT_TRUE(character.isGrounded()) << "frame " << i;
        ASSERT_TRUE(Any(character.collisionFlags() & CollisionFlags::Below));
    }
    EXPECT_NEAR(character.transform().position().y, character.skinWidth, 0.01f);

    // The 70 frames so far covered about 2.3 m. Another 120 ask for 4 m more, to about x = 6.3,
    // past the edge at 5.
    walk(120);
    EXPECT_FALSE(character.isGrounded()) << "walked off the edge";
    EXPECT_LT(character.transform().position().y, -0.5f);
}

TEST_F(CharacterControllerTest, StepsOntoLowLedgesOnly) {
    struct Case {
        float ledge;
        float stepOffset;
        bool climbs;
    };
    // The first two cases differ in the step offset alone, which shows that it is what lifts the
    // walker. The third ledge is higher than the offset.
    const Case cases[] = {{0.25f, 0.3f, true}, {0.25f, 0.0f, false}, {0.6f, 0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ledge);
        SCOPED_TRACE(c.stepOffset);
        BoxCollider& floor = MakeFloor();
        // Centred at half its height, the ledge stands on the floor with its top at c.ledge. It
        // reaches from x = 2 to x = 4.
        BoxCollider& ledge = MakeBox("Ledge", {3.0f, 0.5f * c.ledge, 0.0f}, {2.0f, c.ledge, 4.0f});
        CharacterController& walker = MakeCharacter("Walker", {0.0f, 0.05f, 0.0f});
        walker.stepOffset = c.stepOffset;
        Step();
        // One second at 3 m/s leads to x = 3, the middle of the ledge, if nothing stops the
        // walker.
        for (int i = 0; i < 60; ++i) {
            const float dt = Time::deltaTime();
            walker.Move(glm::vec3(3.0f * dt, -9.81f * dt, 0.0f));
            Step();
        }
        const glm::vec3 feet = walker.transform().position();
        if (c.climbs) {
            EXPECT_GT(feet.x, 2.5f);
            EXPECT_NEAR(feet.y, c.ledge + walker.skinWidth, 0.02f);
            EXPECT_TRUE(walker.isGrounded());
        } else {
            EXPECT_LT(feet.x, 2.0f) << "stopped at the ledge's edge";
            EXPECT_LT(feet.y, 0.1f);
        }
        Object::DestroyImmediate(walker.gameObject());
        Object::DestroyImmediate(ledge.gameObject());
        Object::DestroyImmediate(floor.gameObject());
    }
}

TEST_F(CharacterControllerTest, ClimbsSlopesUpToTheSlopeLimit) {
    // A ramp rising along +x from x = 1; tilted boxes go through Bullet's
    // general convex cast.
    const float angles[] = {20.0f, 60.0f};
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        BoxCollider& floor = MakeFloor();
        const float radians = glm::radians(angle);
        const float length = 6.0f;
        // The centre lies half a length up the slope from x = 1; for 20 degrees that is about
        // (3.82, 0.98). Lowering it by 0.05, half the thickness, brings the upper face down to the
        // floor at the foot, so there is no lip to step over.
        BoxCollider& ramp = MakeBox("Ramp",
                                    {1.0f + 0.5f * length * std::cos(radians),
                                     0.5f * length * std::sin(radians) - 0.05f, 0.0f},
                                    {length, 0.1f, 4.0f});
        ramp.transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        CharacterController& walker = MakeCharacter("Walker", {-1.0f, 0.05f, 0.0f});
        Step();
        // 90 frames at 2 m/s would carry the walker from x = -1 to x = 2 on flat ground, 1 m
        // beyond the foot of the ramp.
        for (int i = 0; i < 90; ++i) {
            const float dt = Time::deltaTime();
            walker.Move(glm::vec3(2.0f * dt, -9.81f * dt, 0.0f));
            Step();
        }
        const glm::vec3 feet = walker.transform().position();
        // The expected outcome follows the controller's own limit, so no number is repeated here.
        if (angle < walker.slopeLimit) {
            EXPECT_GT(feet.x, 1.5f);
            EXPECT_GT(feet.y, 0.3f) << "up the ramp";
            EXPECT_TRUE(walker.isGrounded());
        } else {
            EXPECT_LT(feet.x, 1.0f) << "stays at the foot of the ramp";
            EXPECT_LT(feet.y, 0.35f) << "no higher than a step";
        }
        Object::DestroyImmediate(walker.gameObject());
        Object::DestroyImmediate(ramp.gameObject());
        Object::DestroyImmediate(floor.gameObject());
    }
}

TEST_F(CharacterControllerTest, GroundWithinTheSkinCountsWithoutPressingIntoIt) {
    MakeFloor();
    CharacterController& character = MakeCharacter("Walker", {0.0f, 0.5f, 0.0f});
    Step();
    character.Move({0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(character.isGrounded());
    // A purely sideways move touches nothing, hence no flags, yet the floor within the skin still
    // counts as ground.
    character.Move({0.1f, 0.0f, 0.0f});
    EXPECT_TRUE(character.isGrounded());
    EXPECT_EQ(character.collisionFlags(), CollisionFlags::None);
    character.Move({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(character.isGrounded()) << "jumping leaves the ground";
}

TEST_F(CharacterControllerTest, ControllersBlockEachOtherUnlessDisabled) {
    CharacterController& mover = MakeCharacter("Mover", {-3.0f, 0.0f, 0.0f});
    CharacterController& standing = MakeCharacter("Standing", {0.0f, 0.0f, 0.0f});
    Step();
    mover.Move({5.0f, 0.0f, 0.0f});
    // Both have the same radius and the other stands at x = 0, so the centres end two radii apart,
    // far short of the 5 m asked for.
    EXPECT_NEAR(mover.transform().position().x, -2.0f * mover.radius, 0.05f);
    EXPECT_TRUE(Any(mover.collisionFlags() & CollisionFlags::Sides));

    standing.SetEnabled(false);
    EXPECT_EQ(standing.Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_FLOAT_EQ(standing.transform().position().x, 0.0f) << "a disabled controller stays put";
    const float before = mover.transform().position().x;
    mover.Move({3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(mover.transform().position().x, before + 3.0f, 1e-4f) << "and is no obstacle";
}

TEST_F(CharacterControllerTest, ItsOwnChildrensCollidersAreNoObstacle) {
    CharacterController& character = MakeCharacter("Fighter", {0.0f, 0.0f, 0.0f});
    ContactLog& log = character.gameObject().AddComponent<ContactLog>();
    BoxCollider& weapon = MakeBox("Weapon", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.5f});
    weapon.transform().SetParent(&character.transform(), false);
    // The weapon reaches from 0.15 to 1.65 m ahead of the character, right in the way of the move
    // along z. It would block if children were not left out.
    weapon.transform().SetLocalPosition({0.0f, 1.0f, 0.9f});
    BoxCollider& hitBox = MakeBox("HitBox", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    // This trigger encloses the character, so an entry in the log would mean that the character
    // meets its own child.
    hitBox.isTrigger = true;
    hitBox.transform().SetParent(&character.transform(), false);
    Step();
    character.Move({0.0f, 0.0f, 2.0f});
    Step();
    EXPECT_NEAR(character.transform().position().z, 2.0f, 1e-4f);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(CharacterControllerTest, IgnoredLayersPassThrough) {
    MakeThinWall();
    CharacterController& character = MakeCharacter("Ghost", {-3.0f, 0.0f, 0.0f});
    Step();
    // No Step follows, so the new rule has to hold for the very next Move.
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("CharacterNormal"),
                                  LayerMask::NameToLayer("Wall"));
    character.Move({6.0f, 0.0f, 0.0f});
    EXPECT_NEAR(character.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, ADoorMovedByHandIsMetWhereItIsNow) {
    BoxCollider& door = MakeBox("Door", {0.0f, 2.0f, 20.0f}, {0.2f, 4.0f, 2.0f}, "Wall");
    CharacterController& character = MakeCharacter("Walker", {-3.0f, 0.0f, 0.0f});
    Step();
    // The door was first stepped 20 m off to the side. A stale position would let the character
    // walk through; its face is now at x = -0.1.
    door.transform().SetPosition({0.0f, 2.0f, 0.0f});
    Step();
    character.Move({6.0f, 0.0f, 0.0f});
    EXPECT_LE(character.transform().position().x + character.radius, -0.1f + 1e-4f);
}

}  // namespace
}  // namespace gemfall::test
