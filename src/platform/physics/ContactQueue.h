#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class Collider;
class Component;

// Which contacts began this frame, and their delivery to components at one
// safe point of the frame. Pairs are keyed by the two colliders' serials in
// reusable sorted vectors, so a warm frame allocates nothing and a destroyed
// collider leaves only a key that can never match again.
class ContactQueue {
public:
    ContactQueue();

    // `mover` touched `other` while moving; `normal` points from `other`
    // towards `mover`, `relativeVelocity` is other's minus mover's. Queues a
    // collision when the pair was not touching in the previous frame.
    void Touch(Collider& mover, Collider& other, const glm::vec3& point, const glm::vec3& normal,
               const glm::vec3& relativeVelocity);
    // `collider` overlaps the trigger `trigger` now or crossed it this frame.
    void TriggerContact(Collider& collider, Collider& trigger);

    // Ends the frame's detection: trigger pairs not overlapping in the previous
    // frame are queued, and this frame's pairs become the previous ones.
    void EndFrame();
    // Calls OnTriggerEnter / OnCollisionEnter on both objects' components.
    // Handlers may move, disable or destroy anything.
    void Deliver();

    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        bool trigger = false;
        ObjectRef<Collider> a;
        ObjectRef<Collider> b;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };
    struct TriggerRecord {
        std::uint64_t key = 0;
        ObjectRef<Collider> a;
        ObjectRef<Collider> b;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
    // Calls the hook on every enabled component of `receiver`'s object;
    // `flip` turns the contact round for the second side.
    void DeliverTo(Collider& receiver, Collider& other, const Pending& contact, bool flip);

    std::vector<Pending> pending_;
    // Collision keys touched this frame (unsorted, repeats allowed), the
    // previous frame's (sorted) and the ones queued as new this frame.
    std::vector<std::uint64_t> touchedNow_;
    std::vector<std::uint64_t> touchedBefore_;
    std::vector<std::uint64_t> enteredNow_;
    std::vector<TriggerRecord> triggersNow_;
    std::vector<std::uint64_t> triggersBefore_;
    // Components of the object being delivered to, taken before any handler
    // runs so that handlers adding or destroying components do not upset it.
    std::vector<ObjectRef<Component>> receivers_;
};

}  // namespace gemfall
