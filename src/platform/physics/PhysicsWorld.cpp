/*
 * Runs the physics step and keeps the list of rigid bodies it moves, while queries and collision
 * filters go on to the Bullet world. Rigidbody enters the list when enabled and leaves it when
 * disabled. Each listed body's listIndex_ mirrors its slot in bodies_, so removal needs no search.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/Rigidbody.h"

namespace gemfall {

// The queue is made first because the Bullet world is built on a reference to it. Members are
// destroyed in reverse order, so the queue also outlives the Bullet world.
PhysicsWorld::PhysicsWorld()
    : contacts_(std::make_unique<ContactQueue>()),
      bullet_(std::make_unique<BulletWorld>(*contacts_)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float deltaTime) {
    // What the frame's Updates and routines moved by hand reaches Bullet
    // first, so bodies and triggers meet it where it is now.
    bullet_->SyncAll();
    // Integration queues contacts but runs no handler, so the list holds still.
    for (Rigidbody* body : bodies_) {
        body->Integrate(deltaTime, gravity);
    }
    bullet_->ReportTriggerOverlaps();
    contacts_->EndFrame();
    // Last, outside every Bullet walk: handlers may move, disable or destroy.
    contacts_->Deliver();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit* hit) {
    return bullet_->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::uint32_t layerMask, RaycastHit* hit) {
    return bullet_->SphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                std::vector<Collider*>& out) {
    return bullet_->OverlapSphere(center, radius, layerMask, out);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return bullet_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    bullet_->queriesHitTriggers = hit;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    bullet_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return bullet_->GetIgnoreLayerCollision(layerA, layerB);
}

int PhysicsWorld::colliderCount() const {
    return bullet_->bodyCount();
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    // A second entry for the same body would integrate it twice per step.
    if (body.listIndex_ >= 0) {
        return;
    }
    body.listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.listIndex_ < 0) {
        return;
    }
    // The last body fills the freed slot, so list order is not kept: removing index 1 of four
    // moves the body at 3 to 1. If the body is itself the last, these lines write it onto itself,
    // which is why its index becomes -1 only at the end.
    Rigidbody* last = bodies_.back();
    bodies_[body.listIndex_] = last;
    last->listIndex_ = body.listIndex_;
    bodies_.pop_back();
    body.listIndex_ = -1;
}

}  // namespace gemfall
