#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace gemfall {

// A decoration that spins its object steadily about the vertical axis.
class Rotate final : public Component {
public:
    // Degrees a second of scaled time.
    static constexpr float kDegreesPerSecond = 100.0f;

    // The object's Euler angles, read when it starts.
    glm::vec3 angle{0.0f};

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Rotate>(*this); }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace gemfall
