/*
 * Steps the physics world and checks how a ball falls, lands, answers to forces and ignores them
 * when kinematic. The balls come from one helper and carry a collider, a contact log and a body,
 * so a test can compare positions and velocities as well as the contacts reported to both sides.
 * Sixty steps make one simulated second, which the expected distances rest on.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

namespace gemfall::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // With a radius of 0.25 the ball's centre rests at y = 0.25 on a floor whose top is at 0, the
    // height the landing test expects.
    Rigidbody& MakeBall(const glm::vec3& position) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition(position);
        ball.AddComponent<SphereCollider>().radius = 0.25f;
        ball.AddComponent<ContactLog>();
        return ball.AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnTheFloor) {
    // Dropped, and thrown down hard enough to cross the floor's thickness in a frame.
    const float throws[] = {0.0f, -200.0f};
    // At -200 the ball covers about 200 / 60 = 3.3 units per step: from 5 to about 1.7, then past
    // the floor unless the path between the positions is tested. The unthrown ball needs about a
    // second to land, so 180 steps leave time to settle.
    for (float speed : throws) {
        SCOPED_TRACE(speed);
        BoxCollider& floor = MakeFloor();
        ContactLog& floorLog = floor.gameObject().AddComponent<ContactLog>();
        Rigidbody& ball = MakeBall({0.0f, 5.0f, 0.0f});
        ball.velocity = {0.0f, speed, 0.0f};
        Step();
        EXPECT_LT(ball.transform().position().y, 5.0f) << "it falls";
        Step(180);
        EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
        EXPECT_NEAR(glm::length(ball.velocity), 0.0f, 0.2f);
        const ContactLog& ballLog = *ball.gameObject().GetComponent<ContactLog>();
        ASSERT_EQ(ballLog.Count(false), 1) << "one impact, then rest";
        ASSERT_EQ(floorLog.Count(false), 1);
        // Each side gets the normal pointing towards itself: up for the ball, down for the floor.
        EXPECT_NEAR(ballLog.entries[0].normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(floorLog.entries[0].normal.y, -1.0f, 1e-3f);
        // Both objects go before the next pass, which builds its own floor and ball in the same
        // places.
        Object::DestroyImmediate(ball.gameObject());
        Object::DestroyImmediate(floor.gameObject());
    }
}

TEST_F(RigidbodyTest, ForcesStopAndKinematicBodies) {
    Rigidbody& ball = MakeBall({0.0f, 0.0f, 0.0f});
    ball.useGravity = false;
    ball.mass = 2.0f;
    // An impulse is divided by the mass, 4 / 2 = 2, while the velocity change below ignores it and
    // adds 1, giving 3.
    ball.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(ball.velocity.x, 2.0f);
    ball.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(ball.velocity.x, 3.0f);
    Step(60);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
    // Without the stop, ten more steps at speed 3 would move the ball another 0.5.
    ball.Stop();
    Step(10);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);

    ball.useGravity = true;
    ball.isKinematic = true;
    Step(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.0f) << "kinematic bodies are left alone";
}

TEST_F(RigidbodyTest, GravityComesFromTheWorld) {
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    // The default is checked before this replaces it. MakeBall leaves useGravity as built, which
    // lets the ball fall in the first test, so hanging still here comes from the world's zero
    // vector.
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    Rigidbody& ball = MakeBall({0.0f, 0.0f, 0.0f});
    Step(30);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace gemfall::test
