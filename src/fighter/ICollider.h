#pragma once

namespace gemfall {

class Collider;

// Something that takes the contacts a CollisionEvent relays from its trigger.
class ICollider {
public:
    virtual ~ICollider() = default;
    virtual void OnCollisionEvent(Collider& collider) = 0;
};

}  // namespace gemfall
