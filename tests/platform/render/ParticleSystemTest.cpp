/*
 * Checks how particles are born, age, move and die. The tests start from a silent system, so each
 * particle comes from an explicit Emit or from a rate the test sets itself. Most of them advance
 * whole frames with Step, sixty to the second, while one calls Simulate with half a second
 * directly. Expected counts follow from rate times lifetime, with a tolerance for where a birth
 * falls within a frame.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall::test {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // A system that emits only when told to.
    ParticleSystem& MakeSystem() {
        // Clearing playOnAwake and calling Stop keep the system idle whether or not it began to
        // play when it was added. The zero rate keeps a later Play from adding particles of its
        // own, and the equal ends of the lifetime range leave nothing to chance.
        GameObject& object = GameObject::Create("Effect");
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.Stop();
        system.rateOverTime = 0.0f;
        system.startLifetime = {0.5f, 0.5f};
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstMakesThatManyAndTheirLifetimeEndsThem) {
    ParticleSystem& system = MakeSystem();
    system.SetMaxParticles(100);
    // Taken after SetMaxParticles, so that it is the address of the storage the bursts will use.
    const Particle* storage = &system.GetParticle(0);

    system.Emit(40);
    EXPECT_EQ(system.particleCount(), 40);
    // 40 are alive, so only 60 of these 100 find room.
    system.Emit(100);
    EXPECT_EQ(system.particleCount(), 100) << "a burst past the limit fills it and stops";

    Step(15);
    EXPECT_EQ(system.particleCount(), 100) << "a quarter of a second into half a second";
    // 15 + 16 = 31 frames are about 0.517 s, just past the lifetime of 0.5 s.
    Step(16);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_EQ(&system.GetParticle(0), storage) << "the particles never move to new memory";
    EXPECT_EQ(system.maxParticles(), 100);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationUnlessItLoops) {
    ParticleSystem& system = MakeSystem();
    system.rateOverTime = 30.0f;
    system.duration = 1.0f;
    system.startLifetime = {0.25f, 0.25f};
    system.loop = false;
    system.Play();
    EXPECT_TRUE(system.isPlaying());

    Step(60);
    // In a steady state rate times lifetime are alive: 30 * 0.25 = 7.5, so 7 or 8 pass.
    EXPECT_NEAR(system.particleCount(), 30 * 0.25f, 1.0f);
    // Half a second more is twice the lifetime, so even a particle born at the very end of the
    // cycle is gone.
    Step(30);
    EXPECT_EQ(system.particleCount(), 0) << "no more after the duration";
    EXPECT_FALSE(system.isPlaying()) << "a finished cycle with nothing left stops playing";

    system.loop = true;
    system.Play();
    Step(120);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_NEAR(system.particleCount(), 30 * 0.25f, 1.5f) << "a loop keeps emitting";
    system.Stop();
    EXPECT_FALSE(system.isPlaying());
    EXPECT_GT(system.particleCount(), 0) << "stopping lets the living live on";
    // 16 frames are about 0.267 s, longer than the 0.25 s that the youngest particle can have
    // left.
    Step(16);
    EXPECT_EQ(system.particleCount(), 0);
    system.Emit(5);
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ColourSizeAndMotionFollowTheSettings) {
    ParticleSystem& system = MakeSystem();
    system.startLifetime = {1.0f, 1.0f};
    // With no speed of its own the particle moves by gravity alone, so x must stay exactly where
    // it was born.
    system.startSpeed = {0.0f, 0.0f};
    system.startSize = {2.0f, 2.0f};
    system.sizeOverLifetime = {1.0f, 0.0f};
    system.colorOverLifetime = {{1, 0, 0, 1}, {0, 0, 1, 0}};
    system.gravityModifier = 1.0f;
    system.shape = ParticleShape::Point;
    system.transform().SetPosition({1, 5, 2});
    system.Emit(1);
    const Particle& born = system.GetParticle(0);
    EXPECT_EQ(born.position, glm::vec3(1, 5, 2));
    EXPECT_EQ(system.ColorOf(born), glm::vec4(1, 0, 0, 1));

    // Half of the one-second lifetime puts each value midway: size 2 * 0.5 = 1, alpha from 1 to 0
    // at 0.5, blue from 0 to 1 at 0.5.
    system.Simulate(0.5f);
    const Particle& half = system.GetParticle(0);
    EXPECT_NEAR(system.SizeOf(half), 1.0f, 1e-5f);
    EXPECT_NEAR(system.ColorOf(half).a, 0.5f, 1e-5f);
    EXPECT_NEAR(system.ColorOf(half).b, 0.5f, 1e-5f);
    EXPECT_LT(half.position.y, 5.0f) << "gravity pulls it down";
    EXPECT_FLOAT_EQ(half.position.x, 1.0f);
}

TEST_F(ParticleSystemTest, SpeedsAndDirectionsStayInTheirRanges) {
    ParticleSystem& system = MakeSystem();
    system.startSpeed = {2.0f, 3.0f};
    system.shape = ParticleShape::Cone;
    system.coneAngle = 20.0f;
    // A pitch of -90 degrees turns forward to straight up, so the cone is tested on a turned
    // object and not just along the default axis.
    system.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    system.Emit(200);
    const glm::vec3 axis = system.transform().forward();
    for (int i = 0; i < system.particleCount(); ++i) {
        const glm::vec3 velocity = system.GetParticle(i).velocity;
        const float speed = glm::length(velocity);
        ASSERT_GE(speed, 2.0f - 1e-4f);
        ASSERT_LE(speed, 3.0f + 1e-4f);
        // The dot product of two unit vectors is the cosine of the angle between them, so staying
        // within 20 degrees means at least cos 20, about 0.94. Dividing by speed is fine here
        // because the assertion above has already ruled out zero.
        ASSERT_GE(glm::dot(velocity / speed, axis), std::cos(glm::radians(20.0f)) - 1e-4f);
    }
    EXPECT_GT(axis.y, 0.99f) << "turned to face up";
}

TEST_F(ParticleSystemTest, ACopyStartsEmptyWithTheSameSettings) {
    ParticleSystem& system = MakeSystem();
    system.SetMaxParticles(12);
    system.rateOverTime = 5.0f;
    system.Emit(6);
    GameObject& copy = Object::Instantiate(system.gameObject());
    const auto* copied = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->particleCount(), 0);
    EXPECT_EQ(copied->maxParticles(), 12);
    EXPECT_EQ(copied->rateOverTime, 5.0f);
    // The original and its copy, each listed once.
    EXPECT_EQ(ParticleSystem::enabledSystems().size(), 2u);
}

}  // namespace
}  // namespace gemfall::test
