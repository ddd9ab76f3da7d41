#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/PhysicsWorld.h"

namespace gemfall {
namespace {

// Sweeps per Move: the first hit, a slide along it, a slide along the crease
// of two planes, and one spare.
constexpr int kMaxSlides = 4;
// Moves shorter than this are not worth a sweep.
constexpr float kSmallestMove = 1e-5f;
// A hit whose normal points down at least this much is above the capsule.
constexpr float kCeilingCosine = 0.5f;
// The skin is kept along the hit normal when stepping across a ledge; a
// glancing hit would need a long way back, which is capped at this cosine.
constexpr float kGlancingCosine = 0.05f;
// How far beyond a low touch the ground of a ledge is looked for.
constexpr float kLedgeProbeReach = 0.02f;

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
    bool stepped = false;
    SweepHit hit;
    for (int slide = 0; slide < kMaxSlides; ++slide) {
        const float length = glm::length(remaining);
        if (length < kSmallestMove) {
            break;
        }
        if (!world.SweepLeg(*this, position, remaining, skin, hit)) {
            break;
        }
        contacts.Touch(*this, *hit.collider, hit.point, hit.normal, -moveVelocity);
        if (hit.normal.y >= groundCosine) {
            flags = flags | CollisionFlags::Below;
            // Standing on it: the rest of the fall is spent (a rise is kept),
            // and the walk keeps its heading and pace along the ground, up or
            // down it.
            const glm::vec3 across(remaining.x, 0.0f, remaining.z);
            const float alongGround =
                -(hit.normal.x * across.x + hit.normal.z * across.z) / hit.normal.y;
            remaining = across + glm::vec3(0.0f, alongGround + std::max(remaining.y, 0.0f), 0.0f);
            lastNormal = hit.normal;
            continue;
        }
        if (hit.normal.y <= -kCeilingCosine) {
            flags = flags | CollisionFlags::Above;
        } else {
            const float bottom = position.y - 0.5f * std::max(height, 2.0f * radius);
            const glm::vec3 across(remaining.x, 0.0f, remaining.z);
            if (!stepped && (grounded_ || Any(flags & CollisionFlags::Below)) &&
                hit.point.y - bottom <= stepOffset + skin &&
                TryStep(position, across, hit.point, bottom, skin, groundCosine)) {
                // Up onto a low ledge: the rest of the move went with it.
                stepped = true;
                flags = flags | CollisionFlags::Below;
                break;
            }
            flags = flags | CollisionFlags::Sides;
        }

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

bool CharacterController::TryStep(glm::vec3& position, const glm::vec3& across,
                                  const glm::vec3& contact, float bottom, float skin,
                                  float groundCosine) {
    const float length = glm::length(across);
    if (!(stepOffset > 0.0f) || length < kSmallestMove) {
        return false;
    }
    BulletWorld& world = Engine::Current().physics().bullet();
    const glm::vec3 direction = across / length;
    SweepHit hit;
    // A ledge has ground one can stand on just beyond the touch, within the
    // step height; a steep slope or a wall does not.
    const glm::vec3 beyond = contact + direction * kLedgeProbeReach;
    const float top = bottom + stepOffset + skin;
    if (!world.ProbeDown(*this, glm::vec3(beyond.x, top, beyond.z), top - bottom + skin, hit) ||
        hit.normal.y < groundCosine) {
        return false;
    }
    // Up by the step height, as far as a ceiling allows.
    float up = stepOffset;
    const glm::vec3 upReach(0.0f, stepOffset + skin, 0.0f);
    if (world.Sweep(*this, position, position + upReach, hit, false)) {
        up = std::max(0.0f, hit.fraction * (stepOffset + skin) - skin);
    }
    if (up < kSmallestMove) {
        return false;
    }
    const glm::vec3 raised = position + glm::vec3(0.0f, up, 0.0f);
    // Across at that height: a step is only a step if it lets the move on.
    float travel = length;
    if (world.Sweep(*this, raised, raised + direction * (length + skin), hit, false)) {
        const float facing = std::max(-glm::dot(direction, hit.normal), kGlancingCosine);
        travel = std::clamp(hit.fraction * (length + skin) - skin / facing, 0.0f, length);
    }
    if (travel < kSmallestMove) {
        return false;
    }
    const glm::vec3 moved = raised + direction * travel;
    // Down onto the ledge. The rounded bottom first lands on the ledge's
    // edge, whose normal leans back: any upward face will do there, and the
    // next steps carry the capsule over the edge onto the flat.
    const float downReach = up + skin;
    if (!world.Sweep(*this, moved, moved - glm::vec3(0.0f, downReach, 0.0f), hit, false) ||
        hit.normal.y <= 0.0f) {
        return false;
    }
    const float down = std::max(0.0f, hit.fraction * downReach - skin);
    position = moved - glm::vec3(0.0f, down, 0.0f);
    return true;
}

}  // namespace gemfall
