/*
 * Drives rigid bodies frame by frame and checks where they end up: resting on a floor, answering
 * to forces, staying put when kinematic, and following the world's gravity. MakeBall puts a
 * contact log beside the body, so a test can check the impacts as well as the motion. Step counts
 * stand for time at 60 frames a second, so a speed of 3 covers 3 units in Step(60).
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gemfall::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // A ball of radius 0.25, or a crate of the same half size.
    Rigidbody& MakeBall(const glm::vec3& position, bool crate = false) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition(position);
        if (crate) {
            // A full size of 0.5 lets both shapes rest with their centre at 0.25.
            ball.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
        } else {
            ball.AddComponent<SphereCollider>().radius = 0.25f;
        }
        ball.AddComponent<ContactLog>();
        return ball.AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnTheFloor) {
    // Dropped, and thrown down hard enough to cross the floor's thickness in
    // a frame; a ball, and a crate (which Bullet's general convex cast sweeps).
    struct Case {
        float speed;
        bool crate;
    };
    const Case cases[] = {{0.0f, false}, {-200.0f, false}, {0.0f, true}, {-200.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.crate);
        // Built anew for each case so that its contact log starts empty.
        BoxCollider& floor = MakeFloor();
        ContactLog& floorLog = floor.gameObject().AddComponent<ContactLog>();
        Rigidbody& ball = MakeBall({0.0f, 5.0f, 0.0f}, c.crate);
        ball.velocity = {0.0f, c.speed, 0.0f};
        Step();
        EXPECT_LT(ball.transform().position().y, 5.0f) << "it falls";
        // The fall takes about one second at most, leaving some two seconds in which a resting
        // body must not log another impact.
        Step(180);
        EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
        EXPECT_NEAR(glm::length(ball.velocity), 0.0f, 0.2f);
        const ContactLog& ballLog = *ball.gameObject().GetComponent<ContactLog>();
        ASSERT_EQ(ballLog.Count(false), 1) << "one impact, then rest";
        ASSERT_EQ(floorLog.Count(false), 1);
        // Each log sees the normal pointing towards its own object.
        EXPECT_NEAR(ballLog.entries[0].normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(floorLog.entries[0].normal.y, -1.0f, 1e-3f);
        // Removed at once, with no Step between, so the next case starts without them. The
        // references above are dead from here on.
        Object::DestroyImmediate(ball.gameObject());
        Object::DestroyImmediate(floor.gameObject());
    }
}

TEST_F(RigidbodyTest, ForcesStopAndKinematicBodies) {
    Rigidbody& ball = MakeBall({0.0f, 0.0f, 0.0f});
    ball.useGravity = false;
    ball.mass = 2.0f;
    ball.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // An impulse is divided by the mass, 4 / 2 = 2, while VelocityChange ignores it and adds 1.
    // Both show before any Step.
    EXPECT_FLOAT_EQ(ball.velocity.x, 2.0f);
    ball.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(ball.velocity.x, 3.0f);
    Step(60);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
    ball.Stop();
    Step(10);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);

    // With gravity back on, the kinematic flag alone can hold the body still.
    ball.useGravity = true;
    ball.isKinematic = true;
    Step(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.0f) << "kinematic bodies are left alone";
}

TEST_F(RigidbodyTest, GravityComesFromTheWorld) {
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    Rigidbody& ball = MakeBall({0.0f, 0.0f, 0.0f});
    // Under the default gravity the ball would drop about 1.2 in this time.
    Step(30);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace gemfall::test
