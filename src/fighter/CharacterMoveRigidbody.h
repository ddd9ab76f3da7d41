#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Tuning of the physics-pushed movement mode, which no fighter uses.
class CharacterMoveRigidbody final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterMoveRigidbody>(*this);
    }

    float force = 1000.0f;
    float cutSpeed = 4.0f;
};

}  // namespace gemfall
