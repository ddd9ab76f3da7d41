#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace gemfall {

// A capsule along the object's local y: `height` is the whole length, caps
// included (at least twice the radius).
class CapsuleCollider final : public Collider {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CapsuleCollider>(*this);
    }
    Shape shape() const override { return Shape::Capsule; }
    glm::vec3 dimensions() const override { return {radius, height, 0.0f}; }

    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace gemfall
