#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/RaycastHit.h"

namespace gemfall {

class Collider;
class ContactQueue;

// First blocking hit of a shape swept through the world.
struct SweepHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    // Faces the swept shape.
    glm::vec3 normal{0.0f};
    // Share of the sweep travelled before the touch, in [0, 1].
    float fraction = 1.0f;
};

// The Bullet side of the physics world: one collision object per registered
// collider, kept in step with its transform, and the sweeps, rays and overlap
// tests that read them. Bullet types stay inside its source file.
class BulletWorld {
public:
    explicit BulletWorld(ContactQueue& contacts);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld();

    // A dynamic body (a character or a rigid body) is tested against every
    // other; static ones only against dynamic ones.
    void Register(Collider& collider, bool dynamic);
    void Unregister(Collider& collider);
    void SetDynamic(Collider& collider, bool dynamic);
    int bodyCount() const;

    // Picks up the transforms and shape settings that changed since the last
    // look; only those bodies are touched in Bullet.
    void SyncAll();
    // SyncAll once per frame, before the frame's first query or move.
    void SyncIfStale();
    void Sync(Collider& collider);

    // World centre and rotation of the collider's shape as last synced.
    glm::vec3 ShapeCenter(const Collider& collider) const;
    glm::quat ShapeRotation(const Collider& collider) const;
    // Puts the shape's centre at `shapeCenter` after a move done by physics,
    // transform included, without a later sync seeing it as a change.
    void PlaceShape(Collider& collider, const glm::vec3& shapeCenter);

    // Sweeps the collider's own shape from one centre to another against the
    // non-trigger colliders other than itself. Triggers crossed on the way
    // are reported to the contact queue when `reportTriggers` is set.
    bool Sweep(Collider& collider, const glm::vec3& from, const glm::vec3& to, SweepHit& hit,
               bool reportTriggers);

    // One leg of a sweep-and-slide move of the collider's shape (a character
    // walking, a body falling): sweeps `remaining` from `position`, reaching
    // `gap` further so that what the move ends against counts as touched,
    // and moves `position` to `gap` short of what it hits, kept along the
    // hit's normal. What was travelled comes off `remaining`. False when
    // nothing is in the way: the whole move is made.
    bool SweepLeg(Collider& collider, glm::vec3& position, glm::vec3& remaining, float gap,
                  SweepHit& hit);

    // A ray for the collider's own use: straight down from `from` by `depth`,
    // against what the collider collides with (its own tree left out).
    bool ProbeDown(Collider& collider, const glm::vec3& from, float depth, SweepHit& hit);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit* hit);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, std::uint32_t layerMask, RaycastHit* hit);
    int OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                      std::vector<Collider*>& out);

    // Tells the contact queue about every trigger that overlaps a collider now.
    void ReportTriggerOverlaps();

    bool queriesHitTriggers = false;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gemfall
