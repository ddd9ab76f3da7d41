/*
 * Forwards static calls to the collision world of the current engine and holds no state of its
 * own. The world is looked up through Engine::Current() on each call, so a call acts on whichever
 * engine is current at that moment.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace gemfall {
namespace {

PhysicsWorld& World() {
    return Engine::Current().physics();
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit* hit) {
    return World().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         float maxDistance, std::uint32_t layerMask, RaycastHit* hit) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                           std::vector<Collider*>& out) {
    return World().OverlapSphere(center, radius, layerMask, out);
}

glm::vec3 Physics::gravity() {
    return World().gravity;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // Written straight into the world's public field, which PhysicsWorld::Step hands to each body
    // it integrates. A new value therefore changes how velocities grow from then on, and leaves
    // the velocity a body already has as it is.
    World().gravity = gravity;
}

bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    World().SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace gemfall
