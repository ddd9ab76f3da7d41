#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/RaycastHit.h"

namespace gemfall {

class BulletWorld;
class Collider;
class ContactQueue;
class Rigidbody;

// The collision world: colliders, character controllers, light rigid bodies,
// ray tests by layer, and contact delivery to components. Runs the same
// headless and windowed. Game code reaches it through the Physics façade.
class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Picks up moved colliders, moves rigid bodies by `deltaTime`, finds the
    // triggers entered, then delivers the contacts that began this frame
    // (those of the frame's Moves too) to both objects' components.
    void Step(float deltaTime);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit* hit = nullptr);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, std::uint32_t layerMask, RaycastHit* hit = nullptr);
    int OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                      std::vector<Collider*>& out);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Colliders (controllers included) in the world now.
    int colliderCount() const;

    // For the physics components.
    BulletWorld& bullet() { return *bullet_; }
    ContactQueue& contacts() { return *contacts_; }
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

private:
    std::unique_ptr<ContactQueue> contacts_;
    std::unique_ptr<BulletWorld> bullet_;
    std::vector<Rigidbody*> bodies_;
};

}  // namespace gemfall
