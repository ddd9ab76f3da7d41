#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Collider;

enum class ForceMode {
    // Changes the velocity by force / mass at once.
    Impulse,
    // Changes the velocity by the vector given, whatever the mass.
    VelocityChange,
};

// A light body for items and lobbed things: the physics step moves it by its
// velocity and gravity, sweeping its solid collider (the first non-trigger
// one on its object) so that it stops on what it meets instead of passing
// through. No spin and no bounce: meeting a surface takes away the velocity
// into it, so a dropped item comes to rest on the floor.
class Rigidbody final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }

    glm::vec3 velocity{0.0f};
    float mass = 1.0f;
    bool useGravity = true;
    // Moved by the game through its transform only; the step leaves it alone.
    bool isKinematic = false;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Impulse);
    void Stop() { velocity = glm::vec3(0.0f); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // One step of `deltaTime` seconds under `gravity`.
    void Integrate(float deltaTime, const glm::vec3& gravity);
    // The collider swept for this body, or null when it has none in the world.
    Collider* SolidCollider();
    // Marks this object's colliders as moving (or not) in the collision world.
    void MarkColliders(bool moving);

    ObjectRef<Collider> solid_;
    // Place in the physics world's list, -1 when not in it.
    int listIndex_ = -1;
};

}  // namespace gemfall
