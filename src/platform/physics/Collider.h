#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace gemfall {

class BulletWorld;

// A shape in the collision world, following its object's world transform. It
// is in the world while it is enabled and its object is active. A trigger
// blocks nothing and reports the colliders entering it.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    Collider() = default;
    // A copy is a new shape: it enters the world when it is enabled itself.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger = false;
    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 center{0.0f};

    virtual Shape shape() const = 0;
    // Box: full size; sphere: (radius, 0, 0); capsule: (radius, height, 0).
    virtual glm::vec3 dimensions() const = 0;

    // In the collision world now.
    bool isRegistered() const { return bodyId_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // An upright shape ignores its object's rotation and scale: the character
    // capsule stands along y whatever way the character faces.
    bool upright_ = false;

private:
    friend class BulletWorld;
    friend class ContactQueue;

    void Unregister();

    // Slot in the collision world, -1 when not in it.
    int bodyId_ = -1;
    // Number given by the world to this stay in it; pairs of contacts are
    // keyed by it, so a collider that leaves and comes back starts afresh.
    std::uint32_t serial_ = 0;
    BulletWorld* world_ = nullptr;
};

}  // namespace gemfall
