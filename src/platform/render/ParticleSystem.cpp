/*
 * Simulates particles held in a vector sized to the limit, with the living packed at the front and
 * count_ marking where they end. Birth writes at that mark and death moves the last living one
 * into the gap, so neither allocates. Each LateUpdate ages and moves the living, then, while
 * playing, turns elapsed time into whole births that go through Emit and Spawn. Emit called
 * directly ignores playing_, so bursts work on a stopped system too.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

constexpr float kGravity = 9.81f;

// An equal or reversed range gives min without taking a number from the random stream.
float Draw(const ParticleRange& range) {
    return range.max > range.min ? Random::Looks().Range(range.min, range.max) : range.min;
}

}  // namespace

ParticleSystem::ParticleSystem() : particles_(kDefaultMaxParticles) {}

// A copy has the same settings and limit, and no particles yet.
std::unique_ptr<Component> ParticleSystem::Clone() const {
    auto copy = std::make_unique<ParticleSystem>(*this);
    // Only the count is reset: the copied vector keeps its size, which is the limit.
    copy->Clear();
    copy->playing_ = false;
    return copy;
}

// A negative count becomes 0, after which Emit makes nothing.
void ParticleSystem::SetMaxParticles(int count) {
    particles_.assign(static_cast<std::size_t>(std::max(0, count)), Particle{});
    count_ = 0;
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
ParticleSystem::~ParticleSystem() {
    list_.Remove(slot_);
}

void ParticleSystem::OnEnable() {
    list_.Add(*this, slot_);
}

void ParticleSystem::OnDisable() {
    list_.Remove(slot_);
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    // Calling Play again while playing leaves the running cycle and its owed fraction alone.
    if (!playing_) {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    count_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Spawn writes at count_ without checking it, so this bound is what keeps it inside the
    // vector.
    for (int i = 0; i < count && count_ < maxParticles(); ++i) {
        Spawn();
    }
}

void ParticleSystem::Spawn() {
    const Transform& t = transform();
    glm::vec3 offset(0.0f);
    glm::vec3 direction;
    switch (shape) {
        case ParticleShape::Point: {
            direction = Random::Looks().insideUnitSphere();
            break;
        }
        case ParticleShape::Sphere: {
            offset = Random::Looks().insideUnitSphere() * shapeRadius;
            direction = offset;
            // With a zero shapeRadius the offset has no direction to give, so a fresh one is
            // drawn.
            if (glm::dot(direction, direction) < 1e-8f) {
                direction = Random::Looks().insideUnitSphere();
            }
            break;
        }
        case ParticleShape::Cone: {
            const glm::vec2 disc = Random::Looks().insideUnitCircle();
            offset = t.rotation() * glm::vec3(disc * shapeRadius, 0.0f);
            // A direction within the cone: tilted off the axis by up to its angle,
            // towards a random side.
            const float tilt = glm::radians(coneAngle) * std::sqrt(Random::Looks().value());
            // The square root above keeps directions from crowding the axis: with a 25° cone, a
            // draw of 0.25 tilts by 12.5°, not 6.25°.
            const float around = Random::Looks().value() * glm::two_pi<float>();
            direction = t.rotation() * glm::vec3(std::sin(tilt) * std::cos(around),
                                                 std::sin(tilt) * std::sin(around), std::cos(tilt));
            break;
        }
    }
    // Normalising makes startSpeed alone decide the speed, however far from the centre the offset
    // lies.
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);

    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    p.position = t.position() + offset;
    p.velocity = direction * Draw(startSpeed);
    p.age = 0.0f;
    // The floor keeps ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(1e-3f, Draw(startLifetime));
    p.size = Draw(startSize);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime < 0.0f) {
        return;
    }
    // Age and move the living first, so that newborns start this frame at
    // their birth place.
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // Order does not matter for soft spots: the last fills the hole.
            p = particles_[static_cast<std::size_t>(--count_)];
            // The index stays put, so the particle just moved here is aged in this same pass.
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (!playing_) {
        return;
    }
    float emitTime = deltaTime;
    const float cycle = std::max(1e-3f, duration);
    // A one-shot emits only for what is left of its cycle: at 0.9 of 1 second, a 0.25 second step
    // emits for 0.1.
    if (!loop && cycleTime_ + emitTime > cycle) {
        emitTime = std::max(0.0f, cycle - cycleTime_);
    }
    cycleTime_ += deltaTime;
    emitDebt_ += rateOverTime * emitTime;
    // At 10 a second and steps of 0.016, the debt grows by 0.16; the seventh step reaches 1.12,
    // one is born and 0.12 carries over.
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= cycle) {
        if (loop) {
            // The overshoot is kept, so 1.05 in a 1 second cycle continues at 0.05.
            cycleTime_ = std::fmod(cycleTime_, cycle);
        } else if (count_ == 0) {
            playing_ = false;
        }
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return colorOverLifetime.start + (colorOverLifetime.end - colorOverLifetime.start) * t;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return particle.size *
           (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t);
}

}  // namespace gemfall
