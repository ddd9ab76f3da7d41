/*
 * Moves a body by sweeping its solid collider through the collision world and sliding along what
 * it meets. Enabling lists the body with PhysicsWorld and marks its colliders as moving; from then
 * on each step calls Integrate. Integrate updates the velocity, sweeps up to three times, queues a
 * contact for each hit and places the shape once at the end.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/PhysicsWorld.h"

namespace gemfall {
namespace {

// Sweeps per step: the hit, a slide along it, a slide into a corner.
constexpr int kMaxBodySlides = 3;
// Gap kept between a body and the surface it rests on.
constexpr float kContactGap = 0.005f;
constexpr float kSmallestBodyMove = 1e-6f;

}  // namespace

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Impulse:
            // With mass 2, a force of 6 adds 3 to the velocity. Zero or negative mass is turned
            // away before the division.
            if (mass > 0.0f) {
                velocity += force / mass;
            } else {
                Log::Warning("Impulse on a body without mass ignored: ", gameObject().name());
            }
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    Engine::Current().physics().AddBody(*this);
    MarkColliders(true);
}

void Rigidbody::OnDisable() {
    Engine::Current().physics().RemoveBody(*this);
    MarkColliders(false);
}

void Rigidbody::MarkColliders(bool moving) {
    BulletWorld& world = Engine::Current().physics().bullet();
    GameObject& object = gameObject();
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(&object.GetComponentAt(i));
        // A CharacterController is a Collider as well, so it has to be left out by its own type.
        if (collider != nullptr && dynamic_cast<CharacterController*>(collider) == nullptr) {
            world.SetDynamic(*collider, moving);
        }
    }
}

Collider* Rigidbody::SolidCollider() {
    Collider* cached = solid_.Get();
    // The cached collider may have been unregistered or turned into a trigger since the last step,
    // so it is checked on each use and searched for again if it no longer fits.
    if (cached != nullptr && cached->isRegistered() && !cached->isTrigger) {
        return cached;
    }
    solid_.Reset();
    GameObject& object = gameObject();
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(&object.GetComponentAt(i));
        if (collider != nullptr && collider->isRegistered() && !collider->isTrigger &&
            dynamic_cast<CharacterController*>(collider) == nullptr) {
            solid_ = collider;
            return collider;
        }
    }
    return nullptr;
}

void Rigidbody::Integrate(float deltaTime, const glm::vec3& gravity) {
    // Written as a negated comparison so that a NaN time is refused along with zero and negative
    // ones.
    if (isKinematic || !(deltaTime > 0.0f)) {
        return;
    }
    if (useGravity) {
        // Velocity changes before the move is worked out: from rest, 0.1 s at -9.81 gives a
        // velocity of -0.981 and a move of -0.0981 in this same step.
        velocity += gravity * deltaTime;
    }
    glm::vec3 remaining = velocity * deltaTime;
    Collider* collider = SolidCollider();
    if (collider == nullptr) {
        transform().SetPosition(transform().position() + remaining);
        return;
    }
    PhysicsWorld& physics = Engine::Current().physics();
    BulletWorld& world = physics.bullet();
    world.Sync(*collider);
    const glm::vec3 start = world.ShapeCenter(*collider);
    glm::vec3 position = start;
    SweepHit hit;
    for (int slide = 0; slide < kMaxBodySlides; ++slide) {
        const float length = glm::length(remaining);
        if (length < kSmallestBodyMove) {
            break;
        }
        // Reaching a gap further keeps a resting body touching its floor.
        if (!world.SweepLeg(*collider, position, remaining, kContactGap, hit)) {
            break;
        }
        // Queued before the velocity is cut below, so the contact carries the speed of the
        // approach.
        physics.contacts().Touch(*collider, *hit.collider, hit.point, hit.normal, -velocity);
        const float into = glm::dot(velocity, hit.normal);
        // Only motion into the surface is removed: velocity (3, -4, 0) on a floor with normal (0,
        // 1, 0) gives -4 and leaves (3, 0, 0). A body already moving away keeps its velocity.
        if (into < 0.0f) {
            velocity -= hit.normal * into;
        }
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
    }
    if (position != start) {
        world.PlaceShape(*collider, position);
    }
}

}  // namespace gemfall
