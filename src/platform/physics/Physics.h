#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace gemfall {

class Collider;

// Queries and settings of the running engine's collision world. Every query
// sees the colliders where their objects are now, and skips triggers unless
// queriesHitTriggers is set.
class Physics {
public:
    // Closest hit along the ray; `direction` need not be unit length.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::uint32_t layerMask = LayerMask::kAll, RaycastHit* hit = nullptr);
    // Closest hit of a sphere swept along the ray; colliders the sphere
    // already overlaps at `origin` may be missed.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, std::uint32_t layerMask = LayerMask::kAll,
                           RaycastHit* hit = nullptr);
    // Fills `out` (cleared first, its storage reused) with every collider the
    // sphere touches, once each; returns how many.
    static int OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                             std::vector<Collider*>& out);

    // Applies to rigid bodies; (0, -9.81, 0) in a new world.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    // False in a new world.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Colliders on the two layers pass through each other: no sweep stops and
    // no trigger reports between them. Rays are filtered by their mask only.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace gemfall
