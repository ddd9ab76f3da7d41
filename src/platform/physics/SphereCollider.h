#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace gemfall {

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider final : public Collider {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SphereCollider>(*this);
    }
    Shape shape() const override { return Shape::Sphere; }
    glm::vec3 dimensions() const override { return {radius, 0.0f, 0.0f}; }

    float radius = 0.5f;
};

}  // namespace gemfall
