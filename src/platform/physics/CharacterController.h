#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/physics/Collider.h"

namespace gemfall {

// Where the last Move touched something, relative to the capsule.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1 << 0,
    Above = 1 << 1,
    Below = 1 << 2,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Any(CollisionFlags flags) {
    return flags != CollisionFlags::None;
}

// An upright capsule moved by the game with Move: it slides along what it
// hits and never passes through a solid collider, however far one Move goes.
// It is itself an obstacle for other controllers and for rays, on its
// object's layer. The capsule ignores the object's rotation and scale;
// `center` is its offset from the object's position.
class CharacterController final : public Collider {
public:
    CharacterController() { upright_ = true; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterController>(*this);
    }

    Shape shape() const override { return Shape::Capsule; }
    glm::vec3 dimensions() const override { return {radius, height, 0.0f}; }

    float radius = 0.5f;
    // Whole height, caps included.
    float height = 2.0f;
    // Gap kept between the capsule and what it touches; ground within it
    // below the capsule counts as standing on it.
    float skinWidth = 0.02f;
    // Steepest ground, in degrees, that counts as below rather than a side.
    float slopeLimit = 45.0f;
    // Ledges up to this high are stepped onto while walking on the ground;
    // 0 turns stepping off.
    float stepOffset = 0.3f;

    // Moves by `delta` with slide, sending the collisions that began and the
    // triggers entered. Does nothing while disabled.
    CollisionFlags Move(const glm::vec3& delta);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last Move: distance moved over the frame time.
    const glm::vec3& velocity() const { return velocity_; }

private:
    // Up by stepOffset, across by `across`, down onto ground: moves
    // `position` (the capsule's centre) there when there is a ledge to stand
    // on beyond `contact` and all three moves work.
    bool TryStep(glm::vec3& position, const glm::vec3& across, const glm::vec3& contact,
                 float bottom, float skin, float groundCosine);

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace gemfall
