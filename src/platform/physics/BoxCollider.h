#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace gemfall {

// A box of `size` (full edge lengths) along the object's local axes, scaled
// with the object.
class BoxCollider final : public Collider {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BoxCollider>(*this);
    }
    Shape shape() const override { return Shape::Box; }
    glm::vec3 dimensions() const override { return size; }

    glm::vec3 size{1.0f};
};

}  // namespace gemfall
