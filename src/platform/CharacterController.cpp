#include "platform/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/BulletWorld.h"
#include "platform/ContactQueue.h"
#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"

namespace gemfall {
namespace {

// Sweeps per Move: the first hit, a slide along it, a slide along the crease
// of two planes, and one spare.
constexpr int kMaxSlides = 4;
// Moves shorter than this are not worth a sweep.
constexpr float kSmallestMove = 1e-5f;
// A hit whose normal points down at least this much is above the capsule.
constexpr float kCeilingCosine = 0.5f;
// The skin is kept along the hit normal; a glancing hit would need a long way
// back along the motion, which is capped at this cosine.
constexpr float kGlancingCosine = 0.05f;

}  // namespace

CollisionFlags CharacterController::Move(const glm::vec3& delta) {
    if (!isActiveAndEnabled() || !isRegistered()) {
        return CollisionFlags::None;
    }
    PhysicsWorld& physics = Engine::Current().physics();
    BulletWorld& world = physics.bullet();
    ContactQueue& contacts = physics.contacts();
    world.SyncIfStale();
    world.Sync(*this);

    const float skin = std::max(0.0f, skinWidth);
    const float groundCosine = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const float dt = Time::deltaTime();
    const glm::vec3 moveVelocity = dt > 0.0f ? delta / dt : glm::vec3(0.0f);
    const glm::vec3 start = world.ShapeCenter(*this);

    glm::vec3 position = start;
    glm::vec3 remaining = delta;
    glm::vec3 lastNormal(0.0f);
    CollisionFlags flags = CollisionFlags::None;
    SweepHit hit;
    for (int slide = 0; slide < kMaxSlides; ++slide) {
        const float length = glm::length(remaining);
        if (length < kSmallestMove) {
            break;
        }
        // The sweep reaches a skin further, so that what the move ends
        // against counts as touched.
        const glm::vec3 direction = remaining / length;
        const float reach = length + skin;
        if (!world.Sweep(*this, position, position + direction * reach, hit, true)) {
            position += remaining;
            break;
        }
        const float facing = std::max(-glm::dot(direction, hit.normal), kGlancingCosine);
        const float travel = std::clamp(hit.fraction * reach - skin / facing, 0.0f, length);
        position += direction * travel;

        if (hit.normal.y >= groundCosine) {
            flags = flags | CollisionFlags::Below;
        } else if (hit.normal.y <= -kCeilingCosine) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
        contacts.Touch(*this, *hit.collider, hit.point, hit.normal, -moveVelocity);

        remaining -= direction * travel;
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
        if (slide > 0 && glm::dot(remaining, lastNormal) < 0.0f) {
            // Sliding along this plane would push back into the previous one:
            // follow the crease where the two meet.
            const glm::vec3 crease = glm::cross(lastNormal, hit.normal);
            const float creaseLength = glm::length(crease);
            remaining = creaseLength > 1e-4f
                            ? crease * (glm::dot(remaining, crease) / (creaseLength * creaseLength))
                            : glm::vec3(0.0f);
        }
        lastNormal = hit.normal;
    }

    // Ground within the skin below counts as standing on it, even when this
    // move did not press into it.
    bool grounded = Any(flags & CollisionFlags::Below);
    if (!grounded && delta.y <= 0.0f) {
        const glm::vec3 probe(0.0f, -2.0f * skin - kSmallestMove, 0.0f);
        if (world.Sweep(*this, position, position + probe, hit, false) &&
            hit.normal.y >= groundCosine) {
            grounded = true;
            contacts.Touch(*this, *hit.collider, hit.point, hit.normal, -moveVelocity);
        }
    }

    if (position != start) {
        world.PlaceShape(*this, position);
    }
    grounded_ = grounded;
    flags_ = flags;
    velocity_ = dt > 0.0f ? (position - start) / dt : glm::vec3(0.0f);
    return flags;
}

}  // namespace gemfall
